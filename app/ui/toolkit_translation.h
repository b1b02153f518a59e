#pragma once
// The toolkit's own texts (the open and save dialogs, their buttons, columns and the question
// before replacing a file) in the interface language, switched live with it. Our own texts go
// through localized().

class QObject;

namespace lumetra {

// From now on the toolkit's translation follows the settings' language; owned by parent.
void followInterfaceLanguage(QObject *parent);

} // namespace lumetra
