/*
 * Turns a LayerStack into the XML text of stack.xml and back. The file lists layers top first
 * while the records hold them bottom first, so the writer walks its vectors backwards and the
 * reader reverses a stack's children when that stack closes. Reading first counts attributes on
 * the raw bytes, then streams the XML once, keeping the open stacks in a vector whose last entry
 * collects the next child. Own attributes pass through as text, told apart by namespace.
 */
#include "project/layer_stack.h"

#include "project/project_error.h"
#include "project/project_limits.h"

#include <QPointF>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumetra {

namespace {

// Used for writing only: ownOf matches the namespace URI, so a file that binds another prefix to
// it reads the same.
const QString kOwnPrefix = QStringLiteral("lumetra");

// Seventeen significant digits bring any finite double back to the same value when it is parsed
// again.
QString number(double value) { return QString::number(value, 'g', 17); }

double numberOr(const QXmlStreamAttributes &attributes, const char *name, double fallback)
{
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// The standard attributes a layer and a group share; x and y are added to the offset of the
// stacks around them.
StackLayer standardOf(const QXmlStreamAttributes &a, QPointF offset)
{
    StackLayer layer;
    layer.name = a.value(QLatin1String("name")).toString();
    // The sum is stored, so a group hands its whole offset on to what it contains: a layer at x=3
    // in a stack at x=5 inside a root stack at x=10 ends at 18.
    layer.x = offset.x() + numberOr(a, "x", 0);
    layer.y = offset.y() + numberOr(a, "y", 0);
    layer.opacity = std::clamp(numberOr(a, "opacity", 1), 0.0, 1.0);
    // Only the exact word "hidden" hides a layer; a missing or unknown value leaves it visible.
    layer.visible = a.value(QLatin1String("visibility")) != QLatin1String("hidden");
    // Tested for presence so that a missing attribute keeps the record's default operation instead
    // of replacing it with empty text.
    if (a.hasAttribute(QLatin1String("composite-op")))
        layer.compositeOp = a.value(QLatin1String("composite-op")).toString();
    layer.selected = a.value(QLatin1String("selected")) == QLatin1String("true");
    return layer;
}

void reverse(std::vector<StackLayer> &layers)
{
    std::reverse(layers.begin(), layers.end());
}

// Keeps the attributes in file order under their local names, without prefix.
OwnAttributes ownOf(const QXmlStreamAttributes &attributes)
{
    OwnAttributes own;
    for (const QXmlStreamAttribute &a : attributes)
        if (a.namespaceUri() == kOwnNamespace)
            own.append({a.name().toString(), a.value().toString()});
    return own;
}

// Counts the attributes of each element in one pass over the bytes, before the XML reader sees
// them: markup that is no element (comments, processing instructions, character data,
// declarations) is stepped over, quoted values are skipped whole.
void checkSize(const QByteArray &bytes)
{
    const char *at = bytes.constData();
    const char *const end = at + bytes.size();
    // Moves just behind the closing mark, or to the end when there is none, which also ends the
    // outer loop; unterminated markup is left for the XML reader to report.
    const auto skipPast = [&](const char *closing) {
        const char *found = std::search(at, end, closing, closing + std::strlen(closing));
        at = found == end ? end : found + std::strlen(closing);
    };
    // The length is compared first so that memcmp does not read beyond the buffer when the text
    // ends in a cut-off tag.
    const auto startsWith = [&](const char *text) {
        const size_t n = std::strlen(text);
        return size_t(end - at) >= n && std::memcmp(at, text, n) == 0;
    };
    while ((at = std::find(at, end, '<')) != end) {
        if (startsWith("<!--")) {
            skipPast("-->");
            continue;
        }
        if (startsWith("<![CDATA[")) {
            skipPast("]]>");
            continue;
        }
        if (startsWith("<?")) {
            skipPast("?>");
            continue;
        }
        // False for end tags and "<!" declarations, whose equals signs are not counted.
        const bool element = at + 1 < end && at[1] != '/' && at[1] != '!';
        int attributes = 0;
        // Each equals sign outside quotes stands for one attribute: <layer name="a=b" x="1">
        // counts two. Jumping from quote to quote also keeps a '>' inside a value from ending the
        // tag early.
        for (++at; at != end && *at != '>'; ++at) {
            if (*at == '"' || *at == '\'') {
                at = std::find(at + 1, end, *at);
                if (at == end)
                    break;
            } else if (*at == '=' && element && ++attributes > kMaxStackAttributes) {
                failProject(QStringLiteral("an element of stack.xml has more than %1 attributes").arg(kMaxStackAttributes));
            }
        }
    }
}

} // namespace

// The first match wins. An attribute that is present but empty gives an empty string, which
// callers can tell from nullopt.
std::optional<QString> ownAttribute(const OwnAttributes &attributes, const QString &name)
{
    for (const auto &[key, value] : attributes)
        if (key == name)
            return value;
    return std::nullopt;
}

namespace {

// A layer, or a group with its children, top first as the file lists them.
void writeLayer(QXmlStreamWriter &xml, const StackLayer &layer)
{
    if (layer.group) {
        xml.writeStartElement(QStringLiteral("stack"));
    } else {
        // The writer closes an empty element by itself and still accepts attributes for it until
        // the next element begins, so only the group branch below calls writeEndElement.
        xml.writeEmptyElement(QStringLiteral("layer"));
        xml.writeAttribute(QStringLiteral("src"), layer.src);
    }
    xml.writeAttribute(QStringLiteral("name"), layer.name);
    xml.writeAttribute(QStringLiteral("x"), number(layer.x));
    xml.writeAttribute(QStringLiteral("y"), number(layer.y));
    xml.writeAttribute(QStringLiteral("opacity"), number(layer.opacity));
    xml.writeAttribute(QStringLiteral("visibility"), layer.visible ? QStringLiteral("visible") : QStringLiteral("hidden"));
    xml.writeAttribute(QStringLiteral("composite-op"), layer.compositeOp);
    if (layer.group)
        xml.writeAttribute(QStringLiteral("isolation"), layer.isolate ? QStringLiteral("isolate") : QStringLiteral("auto"));
    if (layer.selected)
        xml.writeAttribute(QStringLiteral("selected"), QStringLiteral("true"));
    for (const auto &[name, value] : layer.own)
        xml.writeAttribute(kOwnNamespace, name, value);
    if (layer.group) {
        for (auto child = layer.children.rbegin(); child != layer.children.rend(); ++child)
            writeLayer(xml, *child);
        xml.writeEndElement();
    }
}

} // namespace

QByteArray writeLayerStack(const LayerStack &stack)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Called before the first start element, so the declaration lands on image and its prefix
    // holds for the own attributes of everything inside.
    xml.writeNamespace(kOwnNamespace, kOwnPrefix);
    xml.writeStartElement(QStringLiteral("image"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("0.0.6"));
    xml.writeAttribute(QStringLiteral("w"), QString::number(stack.width));
    xml.writeAttribute(QStringLiteral("h"), QString::number(stack.height));
    for (const auto &[name, value] : stack.own)
        xml.writeAttribute(kOwnNamespace, name, value);
    xml.writeStartElement(QStringLiteral("stack"));
    // The file lists the top layer first.
    for (auto layer = stack.layers.rbegin(); layer != stack.layers.rend(); ++layer)
        writeLayer(xml, *layer);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

LayerStack readLayerStack(const QByteArray &bytes)
{
    // Must run before the reader is given the bytes, because the cost it guards against arises
    // while an element is being parsed.
    checkSize(bytes);
    LayerStack stack;
    QXmlStreamReader xml(bytes);
    // The open stacks, outermost first; the root stack's children become the document's layers.
    std::vector<StackLayer> open;
    bool sawImage = false, sawRoot = false;
    // Layers and nested groups count together against kMaxProjectLayers; elements counts start
    // tags of any name, including those otherwise ignored.
    size_t count = 0;
    int elements = 0;
    const auto counted = [&] {
        if (++count > size_t(kMaxProjectLayers))
            failProject(QStringLiteral("stack.xml has more than %1 layers").arg(kMaxProjectLayers));
    };
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            failProject(QStringLiteral("stack.xml declares a document type, which a layer stack never needs"));
        // Every stack start tag is pushed until the root closes, so an end tag seen while one is
        // open belongs to the last entry.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("stack") && !open.empty()) {
            StackLayer closed = std::move(open.back());
            open.pop_back();
            reverse(closed.children); // the file lists the top first
            // The root contributes only its children; its name, opacity and own attributes are
            // dropped, though its x and y have already been added to the positions below it.
            if (open.empty()) {
                if (!sawRoot)
                    stack.layers = std::move(closed.children);
                // From here on further stacks are ignored, and so are their layers, since nothing
                // is open to receive them.
                sawRoot = true;
            } else {
                open.back().children.push_back(std::move(closed));
            }
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++elements > kMaxStackElements)
            failProject(QStringLiteral("stack.xml has more than %1 elements").arg(kMaxStackElements));
        const QXmlStreamAttributes a = xml.attributes();
        const auto name = xml.name();
        // The last open stack already holds the sum of the offsets around it, so one lookup is
        // enough at any depth.
        const QPointF offset = open.empty() ? QPointF() : QPointF(open.back().x, open.back().y);
        if (name == QLatin1String("image") && !sawImage) {
            sawImage = true;
            // Clamped while still a double, since converting one beyond the range of int is
            // undefined. Negative sizes become 0 and fractions are cut: 99.9 gives 99.
            stack.width = int(std::clamp(numberOr(a, "w", 0), 0.0, 1e9));
            stack.height = int(std::clamp(numberOr(a, "h", 0), 0.0, 1e9));
            stack.own = ownOf(a);
        } else if (name == QLatin1String("stack") && !sawRoot) {
            // The root counts as a level: with a limit of 32, the 33rd stack open at once is
            // refused.
            if (open.size() >= size_t(kMaxStackDepth))
                failProject(QStringLiteral("stack.xml nests stacks more than %1 deep").arg(kMaxStackDepth));
            StackLayer group = standardOf(a, offset);
            if (!open.empty())
                counted();
            group.group = true;
            group.isolate = a.value(QLatin1String("isolation")) == QLatin1String("isolate");
            group.own = ownOf(a);
            open.push_back(std::move(group));
        } else if (name == QLatin1String("layer") && !open.empty()) {
            counted();
            StackLayer layer = standardOf(a, offset);
            layer.src = a.value(QLatin1String("src")).toString();
            layer.own = ownOf(a);
            open.back().children.push_back(std::move(layer));
        }
    }
    // An XML error also makes atEnd true, so the loop can stop with a half-built stack; it must be
    // checked before the result is returned.
    if (xml.hasError())
        failProject(QStringLiteral("stack.xml is not valid XML (%1 at line %2)")
                        .arg(xml.errorString())
                        .arg(xml.lineNumber()));
    if (!sawImage)
        failProject(QStringLiteral("stack.xml has no image element"));
    return stack;
}

} // namespace lumetra
