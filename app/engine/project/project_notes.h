#pragma once
// The one message that tells the user what opening another writer's project changed.

#include "project/project_file.h"

#include <QString>

namespace lumetra {

// Empty when nothing changed; otherwise one sentence per kind of change, in the interface language.
QString projectNotesMessage(const ProjectReadNotes &notes);

} // namespace lumetra
