/*
 * Takes the field tables as the list of what a layer stores, and checks that comparing, copying
 * and the JSON form miss none of it. The tests share a document whose stored fields all differ
 * from their defaults, which the first test proves. The others depend on that: resetting a field
 * already at its default would change nothing, and one lost in saving would come back looking
 * right.
 */
#include "files/document_json.h"
#include "files/layer_fields.h"
#include "engine/files/layer_fields_fixture.h"

#include <QJsonDocument>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace lumetra;
using lumetra::test::everyFieldChanged;
using lumetra::test::unchangedFields;
using testing::IsEmpty;

namespace {

// The references point into layers owned by doc, so doc must stay the first member: members are
// initialised in the order they are declared.
struct Fixture {
    Document doc = everyFieldChanged();
    const ImageLayer &image = *doc.layers[0]->asImage();
    const TextLayer &text = *doc.layers[1]->asText();
};

} // namespace

TEST(LayerFields, TheFixtureChangesEveryStoredField)
{
    const Fixture f;
    EXPECT_THAT(unchangedFields(f.image.base(), kLayerBaseFields), IsEmpty());
    EXPECT_THAT(unchangedFields(f.image.adjust, kAdjustFields), IsEmpty());
    EXPECT_THAT(unchangedFields(f.text.base(), kLayerBaseFields), IsEmpty());
    EXPECT_THAT(unchangedFields(f.text.style(), kTextLayerStyleFields), IsEmpty());
    // Stops the test here if there is no shadow, as front() on an empty vector is undefined.
    ASSERT_FALSE(f.text.shadows.empty());
    EXPECT_THAT(unchangedFields(f.text.shadows.front(), kTextShadowFields), IsEmpty());
}

// A field comparison misses leaves the canvas showing the layer as it was.
TEST(LayerFields, ComparingAndCopyingSeeEveryField)
{
    const Fixture f;
    for (const Field<LayerBase> &field : kLayerBaseFields)
        std::visit(
            [&](auto member) {
                // A fresh copy for each field, so exactly one differs: when x is reset from 60.25,
                // only x can make the comparison fail.
                ImageLayer image = f.image;
                image.*member = LayerBase{}.*member;
                EXPECT_FALSE(image.sameAs(f.image)) << field.key;
                TextLayer text = f.text;
                text.*member = LayerBase{}.*member;
                EXPECT_FALSE(text.sameAs(f.text)) << field.key;
            },
            field.member);
    for (const Field<Adjust> &field : kAdjustFields)
        std::visit(
            [&](auto member) {
                ImageLayer image = f.image;
                image.adjust.*member = Adjust{}.*member;
                EXPECT_FALSE(image.sameAs(f.image)) << "adjust " << field.key;
            },
            field.member);
    for (const Field<TextLayerStyle> &field : kTextLayerStyleFields)
        std::visit(
            [&](auto member) {
                TextLayer text = f.text;
                text.*member = TextLayerStyle{}.*member;
                EXPECT_FALSE(text.sameAs(f.text)) << field.key;
            },
            field.member);
    TextLayer measured = f.text;
    measured.layoutSize = {300, 80};
    EXPECT_FALSE(measured.sameAs(f.text));

    EXPECT_TRUE(f.image.copy()->sameAs(f.image));
    EXPECT_TRUE(f.text.copy()->sameAs(f.text));
    // Starts with another identifier, name and text, so what the copies bring over can be told
    // from what was there.
    TextLayer other(9, QStringLiteral("other"), QStringLiteral("x"));
    f.image.copyBase(other);
    EXPECT_EQ(other.base(), f.image.base());
    f.text.copyStyleTo(other);
    EXPECT_EQ(other.style(), f.text.style());
    EXPECT_EQ(other.text, QStringLiteral("x"));
}

TEST(LayerFields, EveryFieldSurvivesADescription)
{
    const Fixture f;
    // Goes through JSON text and back, not just through objects in memory. The picture itself
    // stays outside: one callback gives the path to store, the other gives the picture back for
    // that path.
    const QByteArray saved =
        QJsonDocument(documentToJson(f.doc, [](const ImageLayer &) { return QStringLiteral("photo.png"); })).toJson();
    const Document back = documentFromJson(QJsonDocument::fromJson(saved).object(), [&](const QString &path) {
        EXPECT_EQ(path, QStringLiteral("photo.png"));
        return f.image.image;
    });
    ASSERT_EQ(back.layers.size(), 2u);
    EXPECT_TRUE(back.layers[0]->sameAs(f.image));
    EXPECT_TRUE(back.layers[1]->sameAs(f.text));
}
