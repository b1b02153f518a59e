/*
 * Turns a document into the stack entries to write and a list of picture jobs, each a key and a
 * closure that draws only when called. Fields of our own come from the JSON description, matched
 * to the layers by index. Entries are appended bottom first: the background, then for each layer
 * its shadow and the layer itself. A job points to its stack entry by position, so that position
 * must be taken just before the entry is appended.
 */
#include "project/project_plan.h"

#include "files/document_json.h"
#include "project/own_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace lumetra {

namespace {

// 17 significant digits tell any two doubles apart, so sizes that differ even slightly never share
// a key.
QString sizeKey(QSizeF size) { return QStringLiteral("%1x%2").arg(size.width(), 0, 'g', 17).arg(size.height(), 0, 'g', 17); }

// What a layer's rendering depends on: every field but those the stack carries.
QString viewKey(const Layer &layer, QJsonObject fields, QSizeF docSize)
{
    // The image path is dropped too because it contains the layer's position: keeping it would
    // change the key whenever layers are reordered. The pixels are identified by their cache key
    // below instead.
    for (const char *standard : {"name", "opacity", "visible", "blend", "image"})
        fields.remove(QLatin1String(standard));
    QString key = QStringLiteral("view:%1:").arg(sizeKey(docSize));
    if (const ImageLayer *image = layer.asImage())
        key += QString::number(image->image.qimage().cacheKey()) + QLatin1Char(':');
    return key + QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

QString sourceKey(const ImageLayer &layer)
{
    return QStringLiteral("source:%1").arg(layer.image.qimage().cacheKey());
}

// The drop shadow as a layer of its own under its layer, source-over whatever the layer's mode, so
// that other editors draw it as we do; marked ours, so that our reading skips it (the layer's own
// fields keep the shadow editable).
void addShadow(ProjectPlan &plan, const Layer &layer, const QJsonObject &fields, QSizeF docSize, int i)
{
    StackLayer shadow;
    shadow.src = QStringLiteral("data/shadow%1.png").arg(i + 1);
    shadow.name = QStringLiteral("%1 — ombre").arg(layer.name);
    shadow.opacity = shadowOpacity(layer);
    shadow.visible = layer.visible;
    shadow.own.append({QStringLiteral("role"), QStringLiteral("shadow")});
    // The position the shadow is about to get, so it must be read before the append.
    const int index = int(plan.stack.layers.size());
    plan.stack.layers.push_back(shadow);
    // The closure runs later, so it holds a layer of its own rather than the reference passed in.
    const LayerPtr copy = layer.copy();
    // The prefix is needed because the layer's own rendering can have the same view key; without
    // it the two pictures would be taken for one.
    plan.pictures.push_back({QStringLiteral("shadow:") + viewKey(layer, fields, docSize), shadow.src,
                             [copy, docSize] { return renderShadowView(*copy, docSize); }, index});
}

// The group an image layer opened as, while the layer still draws exactly the group's pixels.
const KeptGroup *groupToWrite(const ImageLayer &layer)
{
    // Once the pixels, the scaling or the position differ from the merged picture, the kept layers
    // no longer match what is drawn, and the layer is written as a plain image.
    const KeptGroup *kept = layer.keptGroup.get();
    return kept && layer.image.sameAs(kept->merged) && sourceIsView(layer) && sourceOffset(layer) == QPoint(0, 0)
               ? kept
               : nullptr;
}

// The group's layers again, their pictures under data/group<i>/.
std::vector<StackLayer> keptStack(const std::vector<KeptLayer> &kept, ProjectPlan &plan, const QString &folder)
{
    std::vector<StackLayer> children;
    for (const KeptLayer &layer : kept) {
        StackLayer child;
        child.name = layer.name;
        child.x = layer.at.x();
        child.y = layer.at.y();
        child.opacity = layer.opacity;
        child.visible = layer.visible;
        child.compositeOp = layer.compositeOp;
        child.group = layer.group;
        child.isolate = layer.isolate;
        if (layer.group) {
            child.children = keptStack(layer.children, plan, folder);
        } else {
            // Numbered by the jobs planned so far, not by place in the group, so nested groups can
            // share one folder without a clash: with 4 jobs already listed, the next picture is
            // layer5.png.
            child.src = QStringLiteral("%1/layer%2.png").arg(folder).arg(plan.pictures.size() + 1);
            // No entry to place (-1): x and y were set above from the kept layer.
            plan.pictures.push_back({QStringLiteral("kept:%1").arg(layer.picture.qimage().cacheKey()), child.src,
                                     [picture = layer.picture, at = layer.at] { return LayerView{picture, at}; }, -1});
        }
        children.push_back(std::move(child));
    }
    return children;
}

} // namespace

ProjectPlan planProject(const Document &document)
{
    ProjectPlan plan;
    LayerStack &stack = plan.stack;
    stack.width = int(std::lround(document.docSize.width()));
    stack.height = int(std::lround(document.docSize.height()));

    // Our fields come from the description writer, so the two formats can never disagree.
    QHash<const ImageLayer *, QString> sourcePaths;
    // Paths are settled first because the description writer asks for them. The third layer gets
    // data/layer3.png when its source is drawn as it stands, otherwise data/source3.png, since
    // data/layer3.png then holds its rendering.
    for (size_t i = 0; i < document.layers.size(); ++i)
        if (const ImageLayer *image = document.layers[i]->asImage())
            sourcePaths.insert(image, sourceIsView(*image) ? QStringLiteral("data/layer%1.png").arg(i + 1)
                                                           : QStringLiteral("data/source%1.png").arg(i + 1));
    const QJsonObject json =
        documentToJson(document, [&](const ImageLayer &layer) { return sourcePaths.value(&layer); });
    // The stack's own size is rounded (100.5 becomes 101), while these attributes keep the exact
    // one. The reader also knows our files by this width; without it, it would load the background
    // and shadow entries as real layers.
    stack.own = ownAttributesFromJson(
        QJsonObject{{QStringLiteral("width"), json.value(QLatin1String("width"))},
                    {QStringLiteral("height"), json.value(QLatin1String("height"))},
                    {QStringLiteral("background"), json.value(QLatin1String("background"))}});

    if (document.background) {
        const Color color = *document.background;
        const QSizeF size = document.docSize;
        StackLayer layer;
        layer.src = QStringLiteral("data/background.png");
        layer.name = QStringLiteral("Background");
        layer.own.append({QStringLiteral("role"), QStringLiteral("background")});
        stack.layers.push_back(layer);
        // Colour and size are all this picture depends on, so the key holds nothing else.
        plan.pictures.push_back({QStringLiteral("background:%1:%2").arg(color).arg(sizeKey(size)), layer.src,
                                 [color, size] {
                                     // Rounded as the stack's size is, so the colour covers the
                                     // whole canvas.
                                     QImage pixels = Image::newPixels(int(std::lround(size.width())),
                                                                      int(std::lround(size.height())));
                                     pixels.fill(QColor::fromRgba(color));
                                     return LayerView{Image(pixels), QPoint(0, 0)};
                                 },
                                 -1});
    }

    const QJsonArray layerFields = json.value(QLatin1String("layers")).toArray();
    for (size_t i = 0; i < document.layers.size(); ++i) {
        const LayerPtr layer = document.layers[i];
        const QJsonObject fields = layerFields.at(qsizetype(i)).toObject();
        StackLayer entry;
        entry.name = layer->name;
        entry.opacity = layer->opacity;
        entry.visible = layer->visible;
        // An operation we have no mode for goes back as it was read, but only while the blend is
        // still normal; a mode chosen since then wins.
        entry.compositeOp = layer->blend == BlendMode::normal && !layer->otherOp.isEmpty() ? layer->otherOp
                                                                                           : compositeOpName(layer->blend);
        entry.selected = document.selectedId == layer->id;
        entry.own = ownAttributesFromJson(fields);
        const QSizeF docSize = document.docSize;
        // Appended before the layer's index is taken, which puts the shadow underneath. With a
        // background and one shadowed layer, the background is 0, the shadow 1 and the layer 2.
        if (layer->shadowColor)
            addShadow(plan, *layer, fields, docSize, int(i));
        const int index = int(stack.layers.size());
        // Tested before the plain image case, because a group that can be written back also passes
        // sourceIsView and would otherwise be flattened for good.
        if (const ImageLayer *image = layer->asImage(); image && groupToWrite(*image)) {
            entry.group = true;
            entry.isolate = true;
            entry.children = keptStack(groupToWrite(*image)->children, plan, QStringLiteral("data/group%1").arg(i + 1));
        } else if (image && sourceIsView(*image)) {
            // The stored pixels serve other editors and us alike, so one picture is enough.
            entry.src = sourcePaths.value(image);
            const QPoint at = sourceOffset(*image);
            entry.x = at.x();
            entry.y = at.y();
            plan.pictures.push_back({sourceKey(*image), entry.src,
                                     [source = image->image, at] { return LayerView{source, at}; }, index});
        } else {
            // Text, adjustments and transformed images are stored as rendered for other editors.
            entry.src = QStringLiteral("data/layer%1.png").arg(i + 1);
            plan.pictures.push_back({viewKey(*layer, fields, docSize), entry.src,
                                     [layer, docSize] { return renderLayerView(*layer, docSize); }, index});
            // An image also keeps its untouched pixels. The "source" attribute makes our reader
            // take those instead of the rendering, so a scaled layer doesn't lose detail with each
            // save.
            if (image) {
                const QString source = sourcePaths.value(image);
                entry.own.append({QStringLiteral("source"), source});
                plan.pictures.push_back(
                    {sourceKey(*image), source, [pixels = image->image] { return LayerView{pixels, QPoint()}; }, -1});
            }
        }
        stack.layers.push_back(std::move(entry));
    }
    return plan;
}

} // namespace lumetra
