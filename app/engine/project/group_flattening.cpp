/*
 * Turns a layer tree into a flat list by recursion. Flattener.flatten walks the tree in order:
 * plain layers move across, pass-through groups are replaced by their flattened children, and
 * isolated groups are drawn by compose into one picture that is stored under a new src and also
 * kept with its original children. compose and drawChildren call each other for nested groups.
 * composeStack uses the same drawing code on a whole stack without flattening it.
 */
#include "project/group_flattening.h"

#include "models/blend_modes.h"
#include "render/compositor.h"

#include <cmath>

namespace lumetra {

namespace {

const QString kSourceOver = QStringLiteral("svg:src-over");

CompositeOp opOf(const StackLayer &layer, QStringList &unknownOps)
{
    const std::optional<BlendMode> mode = blendModeFromCompositeOp(layer.compositeOp);
    if (!mode && !unknownOps.contains(layer.compositeOp))
        unknownOps.append(layer.compositeOp);
    return compositeOpFor(mode.value_or(BlendMode::normal));
}

// The group's layers as they came, with their pictures; those without one (unreadable) are left out.
std::vector<KeptLayer> keptChildren(const std::vector<StackLayer> &children, const QHash<QString, Image> &pictures)
{
    std::vector<KeptLayer> kept;
    for (const StackLayer &child : children) {
        // Positions are rounded to whole pixels just as drawChildren does, so 10.6 becomes 11 in
        // both and a kept child sits where it was drawn.
        KeptLayer layer{child.name, QPoint(int(std::lround(child.x)), int(std::lround(child.y))), child.opacity,
                        child.visible, child.compositeOp, child.group, child.isolate, {}, {}};
        // A nested group is kept even if none of its own children has a picture.
        if (child.group)
            layer.children = keptChildren(child.children, pictures);
        else if (const auto found = pictures.constFind(child.src); found != pictures.constEnd())
            layer.picture = *found;
        else
            continue;
        kept.push_back(std::move(layer));
    }
    return kept;
}

class Flattener {
public:
    // Holds references only, so the hash and the list must outlive the object; both callers use it
    // as a temporary.
    Flattener(QSize canvas, const QHash<QString, Image> &pictures, QStringList &unknownOps)
        : m_canvas(canvas), m_pictures(pictures), m_unknownOps(unknownOps)
    {
    }

    // An isolated group's children composed on a transparent canvas.
    QImage compose(const StackLayer &group)
    {
        QImage canvas = Image::newPixels(m_canvas.width(), m_canvas.height());
        drawChildren(canvas, group.children);
        return canvas;
    }

    // Draws in list order, so the first child ends up at the bottom.
    void drawChildren(QImage &onto, const std::vector<StackLayer> &children)
    {
        for (const StackLayer &child : children) {
            if (!child.visible)
                continue;
            if (child.group && !isIsolated(child)) {
                drawChildren(onto, child.children);
            } else if (child.group) {
                // The group's picture covers the whole canvas, hence position 0, 0. Its opacity
                // and operation apply once to the finished picture, not to each child.
                composite(onto, compose(child), QPoint(0, 0), opOf(child, m_unknownOps), child.opacity);
            } else if (const auto found = m_pictures.constFind(child.src); found != m_pictures.constEnd()) {
                const QPoint at(int(std::lround(child.x)), int(std::lround(child.y)));
                composite(onto, found->qimage(), at, opOf(child, m_unknownOps), child.opacity);
            }
        }
    }

    // The merged groups' pictures are added to pictures.
    void flatten(std::vector<StackLayer> &&layers, bool visible, QHash<QString, Image> &pictures, GroupFlattening &out)
    {
        for (StackLayer &layer : layers) {
            // Visibility is combined on the way down, so a hidden pass-through group hides its
            // descendants. A hidden isolated group is still composed, and only its merged layer is
            // marked hidden.
            layer.visible = layer.visible && visible;
            if (!layer.group) {
                out.layers.push_back(std::move(layer));
            } else if (!isIsolated(layer)) {
                flatten(std::move(layer.children), layer.visible, pictures, out);
            } else {
                // A copy, because compose and keptChildren still need the original's children
                // below.
                StackLayer merged = layer;
                merged.group = false;
                merged.children.clear();
                merged.x = 0;
                merged.y = 0;
                merged.src = QStringLiteral("group:%1").arg(++out.groupsMerged);
                // Composing has to finish before the insert: m_pictures refers to the same hash,
                // and inserting could invalidate the iterators drawChildren holds.
                const Image picture(compose(layer));
                pictures.insert(merged.src, picture);
                out.kept.insert(merged.src, std::make_shared<const KeptGroup>(
                                                KeptGroup{picture, keptChildren(layer.children, pictures)}));
                out.layers.push_back(std::move(merged));
            }
        }
    }

private:
    QSize m_canvas;
    const QHash<QString, Image> &m_pictures;
    QStringList &m_unknownOps;
};

} // namespace

bool isIsolated(const StackLayer &group)
{
    return group.isolate || group.opacity < 1 || group.compositeOp != kSourceOver;
}

GroupFlattening flattenGroups(std::vector<StackLayer> layers, QSize canvas, QHash<QString, Image> &pictures,
                              QStringList &unknownOps)
{
    GroupFlattening out;
    // The hash goes in twice, read-only for drawing and writable for adding merged pictures.
    Flattener(canvas, pictures, unknownOps).flatten(std::move(layers), true, pictures, out);
    return out;
}

QImage composeStack(const std::vector<StackLayer> &layers, QSize canvas, const QHash<QString, Image> &pictures,
                    QStringList &unknownOps)
{
    StackLayer root;
    root.group = true;
    root.isolate = true;
    root.children = layers;
    return Flattener(canvas, pictures, unknownOps).compose(root);
}

} // namespace lumetra
