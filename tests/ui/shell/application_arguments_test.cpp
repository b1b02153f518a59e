/*
 * Checks that the first argument is dropped and that one with invalid Unicode becomes an empty
 * string in its place, so later arguments keep their positions.
 */
#include "ui/application.h"

#include <gtest/gtest.h>

namespace lumetra {
namespace {

TEST(ApplicationArguments, DropsTheProgramAndBlanksInvalidUnicode)
{
    const QString lone = QString(QChar(0xD800)) + QStringLiteral(".png"); // unpaired high surrogate
    const QString photo = QStringLiteral("été.png");
    EXPECT_EQ(applicationArguments({QStringLiteral("orvel_lumetra"), photo, lone, QStringLiteral("b.jpg")}),
              (QStringList{photo, QString(), QStringLiteral("b.jpg")}));
    EXPECT_TRUE(applicationArguments({QStringLiteral("orvel_lumetra")}).isEmpty());
    // A list without even a program name must also be accepted.
    EXPECT_TRUE(applicationArguments({}).isEmpty());
}

} // namespace
} // namespace lumetra
