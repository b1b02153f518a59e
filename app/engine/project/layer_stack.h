#pragma once
// stack.xml, the layer stack of a project file, as plain records: the attributes OpenRaster
// defines, and those of our own namespace kept as text for the field mapping to read.

#include "project/project_limits.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

namespace lumetra {

// Our attributes, by local name, in the order written.
using OwnAttributes = QList<QPair<QString, QString>>;
std::optional<QString> ownAttribute(const OwnAttributes &attributes, const QString &name);

inline const QString kOwnNamespace = QStringLiteral("urn:orvel-lumetra:project:1");

// A layer, or a group (a nested stack) with its children.
struct StackLayer {
    QString src;
    QString name;
    double x = 0; // the picture's top-left corner on the canvas
    double y = 0;
    double opacity = 1;
    bool visible = true;
    QString compositeOp = QStringLiteral("svg:src-over");
    bool selected = false;
    OwnAttributes own;
    bool group = false;
    bool isolate = false;             // a group whose isolation is "isolate" (not "auto")
    std::vector<StackLayer> children; // a group's, bottom first, at canvas positions
};

struct LayerStack {
    int width = 0;
    int height = 0;
    OwnAttributes own;
    std::vector<StackLayer> layers; // bottom first, as our documents hold them
};

QByteArray writeLayerStack(const LayerStack &stack);

constexpr int kMaxStackDepth = 32;
// The XML reader's work grows with the square of the attributes of one element (each is compared
// with the others); a layer of ours has a few dozen.
constexpr int kMaxStackAttributes = 256;
constexpr int kMaxStackElements = 16 * kMaxProjectLayers;

// Reads leniently what OpenRaster defines (a missing or malformed standard attribute takes its
// default; opacity is clamped). Nested stacks are groups with their own opacity, visibility,
// operation and isolation; their offsets are added to their children's positions. A document type
// declaration (entities), more than kMaxProjectLayers layers and groups, more than
// kMaxStackElements elements or kMaxStackAttributes attributes on one, or stacks nested deeper
// than kMaxStackDepth throw ProjectFormatError.
LayerStack readLayerStack(const QByteArray &xml);

} // namespace lumetra
