#pragma once
// The question asked at start when an earlier run left unsaved work behind.

class QWidget;

namespace lumetra {

// later: closed without an answer; the work stays on disk and is offered again at the next start.
enum class RestoreAnswer { restore, discard, later };

RestoreAnswer askRestoreWork(QWidget *parent);

} // namespace lumetra
