#pragma once
// Groups of another writer's layer stack, as the layers our documents hold (the editor has no
// groups). An isolated group (isolation "isolate", or "auto" with an opacity below 1 or an
// operation other than source-over) is composed as one picture of its own, its children blending
// only with each other, and becomes one image layer holding exactly those pixels, with the group's
// name, opacity, visibility and operation. A pass-through group (isolation "auto", opacity 1,
// source-over) is its children acting on what is under them, so its children take its place,
// hidden with it.

#include "models/image.h"
#include "models/kept_group.h"
#include "project/layer_stack.h"

#include <QHash>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace lumetra {

struct GroupFlattening {
    std::vector<StackLayer> layers; // no groups left; a merged group's src names its picture
    int groupsMerged = 0;
    QHash<QString, std::shared_ptr<const KeptGroup>> kept; // each merged group as it came, by src
};

bool isIsolated(const StackLayer &group);

// The picture of every merged group is added to pictures under its src. Children whose picture is
// missing from pictures (unreadable) are left out; an operation no standard defines is drawn as
// normal and added to unknownOps.
// The layers composed on a transparent canvas as one isolated stack: what a reader of the format
// shows of a file whose stack they are.
QImage composeStack(const std::vector<StackLayer> &layers, QSize canvas, const QHash<QString, Image> &pictures,
                    QStringList &unknownOps);

GroupFlattening flattenGroups(std::vector<StackLayer> layers, QSize canvas, QHash<QString, Image> &pictures,
                              QStringList &unknownOps);

} // namespace lumetra
