#pragma once
// Our fields as attributes of our own namespace, and back. The values come from and go to the
// document's JSON description (files/document_json), so a project is checked by exactly the
// same reader, ranges and messages as a description file. An attribute's text is read back as the
// kind its field's table line gives (files/layer_fields.h); a value of the wrong type stays text and
// that reader names it.
//
// Each JSON field becomes one attribute of the same name: numbers in full precision, true/false,
// colours "#AARRGGBB", an absent optional colour "none", the adjustment's fields "adjust-<field>",
// a text's shadows one attribute "shadows" = "#AARRGGBB dx dy blur" entries joined by ";".

#include "project/layer_stack.h"

#include <QJsonObject>

namespace lumetra {

// Fields OpenRaster has its own attributes for; never written in our namespace.
bool isStandardField(const QString &key);

OwnAttributes ownAttributesFromJson(const QJsonObject &fields);
// Throws ProjectFormatError naming where for a shadow list that cannot be one.
QJsonObject jsonFromOwnAttributes(const OwnAttributes &attributes, const QString &where);

} // namespace lumetra
