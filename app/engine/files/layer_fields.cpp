/*
 * Checks the field tables while compiling and tells at run time which JSON kind a key holds. Equal
 * counts together with distinct members prove that no member was forgotten or listed twice. The
 * lookups walk the same tables, so a new line is found without a change here.
 */
#include "files/layer_fields.h"

#include "support/member_count.h"

#include <iterator>
#include <string_view>
#include <type_traits>

namespace lumetra {

namespace {

template <class Record, std::size_t N>
constexpr bool keysAndMembersDistinct(const Field<Record> (&fields)[N])
{
    // Each pair is compared once. The string_view makes == compare characters; two plain char
    // pointers would compare addresses.
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (std::string_view(fields[i].key) == fields[j].key || fields[i].member == fields[j].member)
                return false;
    return true;
}

template <class Record, std::size_t N>
constexpr bool rangesOnNumbersOnly(const Field<Record> (&fields)[N])
{
    // A range on a bool or colour member stops the build here.
    for (const Field<Record> &field : fields)
        if (field.range && !std::holds_alternative<double Record::*>(field.member))
            return false;
    return true;
}

// Base and text fields share one JSON object with the keys the description reads itself.
constexpr std::string_view kDescriptionKeys[] = {"type", "name", "image", "text", "adjust"};

template <class A, std::size_t N, class B, std::size_t M>
constexpr bool noKeyInBoth(const Field<A> (&a)[N], const Field<B> (&b)[M])
{
    for (const Field<A> &x : a)
        for (const Field<B> &y : b)
            if (std::string_view(x.key) == y.key)
                return false;
    return true;
}

template <class Record, std::size_t N>
constexpr bool noDescriptionKey(const Field<Record> (&fields)[N])
{
    for (const Field<Record> &field : fields)
        for (std::string_view own : kDescriptionKeys)
            if (own == field.key)
                return false;
    return true;
}

static_assert(std::size(kLayerBaseFields) == memberCount<LayerBase>(),
              "every member of LayerBase needs its line in kLayerBaseFields");
static_assert(std::size(kAdjustFields) == memberCount<Adjust>(), "every member of Adjust needs its line in kAdjustFields");
// The 1 stands for layoutSize, so a member added without a line makes the two sides differ.
static_assert(std::size(kTextLayerStyleFields) + 1 == memberCount<TextLayerStyle>(),
              "every member of TextLayerStyle but layoutSize needs its line in kTextLayerStyleFields");
static_assert(std::size(kTextShadowFields) == memberCount<TextShadowSpec>(),
              "every member of TextShadowSpec needs its line in kTextShadowFields");
static_assert(keysAndMembersDistinct(kLayerBaseFields) && keysAndMembersDistinct(kAdjustFields) &&
              keysAndMembersDistinct(kTextLayerStyleFields) && keysAndMembersDistinct(kTextShadowFields));
static_assert(rangesOnNumbersOnly(kLayerBaseFields) && rangesOnNumbersOnly(kAdjustFields) &&
              rangesOnNumbersOnly(kTextLayerStyleFields) && rangesOnNumbersOnly(kTextShadowFields));
// layerFieldKind tries the base table first, so a key in both would hide the text field. The
// adjust table is left out because its keys sit in an object of their own: "preset" is in it and
// in the text table.
static_assert(noKeyInBoth(kLayerBaseFields, kTextLayerStyleFields));
static_assert(noDescriptionKey(kLayerBaseFields) && noDescriptionKey(kTextLayerStyleFields));

// Only the pointer's type is used: &LayerBase::opacity deduces Value as double and gives number. A
// Color falls through to text, while an OptColor needs its own kind because it may be null.
template <class Record, class Value>
constexpr JsonKind kindOfMember(Value Record::*)
{
    if constexpr (std::is_same_v<Value, double>)
        return JsonKind::number;
    else if constexpr (std::is_same_v<Value, bool>)
        return JsonKind::boolean;
    else if constexpr (std::is_same_v<Value, OptColor>)
        return JsonKind::colorOrNull;
    else if constexpr (std::is_same_v<Value, std::vector<TextShadowSpec>>)
        return JsonKind::list;
    else
        return JsonKind::text; // strings, colours, blend keys and alignment names
}

template <class Record, std::size_t N>
std::optional<JsonKind> kindIn(const Field<Record> (&fields)[N], const QString &key)
{
    // The visit turns the member pointer stored in the variant back into its exact type, which
    // picks the kind.
    for (const Field<Record> &field : fields)
        if (key == QLatin1String(field.key))
            return std::visit([](auto member) { return kindOfMember(member); }, field.member);
    return std::nullopt;
}

} // namespace

// "shadowBlur" is found among the base fields, "font" only in the second search, and "brightness"
// in neither, so it gives nothing here.
std::optional<JsonKind> layerFieldKind(const QString &key)
{
    if (const auto kind = kindIn(kLayerBaseFields, key))
        return kind;
    return kindIn(kTextLayerStyleFields, key);
}

std::optional<JsonKind> adjustFieldKind(const QString &key) { return kindIn(kAdjustFields, key); }

} // namespace lumetra
