#pragma once
// The previews that outlive one screen: the text style previews (the text panel is rebuilt for
// every text layer) and the font gallery's samples (the gallery is a dialog made at each opening).
// Kept for the whole run, so reopening the gallery or selecting another text layer draws at once.

namespace lumetra {

class PreviewCache;

PreviewCache &sharedPreviews();

} // namespace lumetra
