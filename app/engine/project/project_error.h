#pragma once
// The one error a project file that cannot be read raises; what() is one line naming the problem.

#include "files/document_json.h"

namespace lumetra {

class ProjectFormatError : public DocumentFormatError {
public:
    using DocumentFormatError::DocumentFormatError;
};

[[noreturn]] inline void failProject(const QString &problem) { throw ProjectFormatError(problem.toStdString()); }

} // namespace lumetra
