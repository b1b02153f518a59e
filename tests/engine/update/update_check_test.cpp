/*
 * Pins down the update check through its free functions, with fixed inputs and no network access.
 * The cases follow the pieces such a check needs: comparing versions, spotting a store install
 * from its program path, building the two addresses, reading a version out of the downloaded bytes
 * and wording the offer. Each test stands alone and shares no state.
 */
#include "update/update_check.h"

#include <gtest/gtest.h>

using namespace lumetra;

TEST(UpdateCheck, IsNewerComparesFourNumericComponents)
{
    struct Case {
        const char *remote;
        const char *own;
        bool newer;
    };
    // The expected results fit missing or non-numeric components counting as 0: "1.2" equals
    // "1.2.0", and "1.x" equals "1.0" but beats "0.9". Components compare as numbers, so 1.10 is
    // above 1.9, and a fifth one is ignored.
    const Case cases[] = {
        {"1.2.0", "1.2", false},     {"1.2.1", "1.2", true},       {"1.10", "1.9", true},
        {"1.9", "1.10", false},      {"2.0", "2.0.0.0", false},    {"1.2.3.4.9", "1.2.3.4.5", false},
        {"1.2.3.5", "1.2.3.4", true}, {"1.x", "1.0", false},       {"1.x", "0.9", true},
        {"", "0", false},            {"2", "10", false},           {"1.0.3", "1.0.2", true},
        {"v2.0", "1.0", false},      {"1.0.2", "1.0.2", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isNewer(QString::fromUtf8(c.remote), QString::fromUtf8(c.own)), c.newer) << c.remote << " vs " << c.own;
}

TEST(UpdateCheck, StoreInstallsAreRecognisedByTheirFolder)
{
    EXPECT_TRUE(isStoreInstall(QStringLiteral("C:\\Program Files\\WindowsApps\\Orvel.Lumetra_1.0\\orvel_lumetra.exe")));
    // Qt reports program paths with forward slashes, also on Windows.
    EXPECT_TRUE(isStoreInstall(QStringLiteral("C:/Program Files/WINDOWSAPPS/x/orvel_lumetra.exe")));
    EXPECT_FALSE(isStoreInstall(QStringLiteral("C:\\Program Files\\ORVEL LUMETRA\\orvel_lumetra.exe")));
    // The folder name must match as a whole path component, in any letter case; a longer name that
    // merely ends with it does not count.
    EXPECT_FALSE(isStoreInstall(QStringLiteral("C:\\Users\\me\\MyWindowsApps\\orvel_lumetra.exe")));
    EXPECT_FALSE(isStoreInstall(QStringLiteral("/opt/orvel/orvel_lumetra")));
}

TEST(UpdateCheck, AddressesLiveOnTheDownloadServer)
{
    const QUrl server(QStringLiteral("https://downloads.example.org"));
    EXPECT_EQ(manifestUrl(server).toString(), QStringLiteral("https://downloads.example.org/telechargements/orvel-versions.json"));
    // The id is passed in lower case and appears in capitals in the file name.
    EXPECT_EQ(installerUrl(server, QStringLiteral("lumetra")).toString(),
              QStringLiteral("https://downloads.example.org/telechargements/ORVEL-LUMETRA-Installation.exe"));
}

TEST(UpdateCheck, RemoteVersionIsTheProductsTextMember)
{
    const QString id = QStringLiteral("lumetra");
    EXPECT_EQ(remoteVersion(R"({"other":"9.9","lumetra":"1.4.2"})", id), QStringLiteral("1.4.2"));
    // The text comes back as it stands, accents included; nothing here requires it to look like a
    // version number.
    EXPECT_EQ(remoteVersion(R"({"lumetra":"1.4.2 – été"})", id), QStringLiteral("1.4.2 – été"));
    // A JSON number is refused, as are a missing member, an array at the top level, a page that is
    // not JSON and an empty reply.
    EXPECT_EQ(remoteVersion(R"({"lumetra":1.4})", id), std::nullopt);
    EXPECT_EQ(remoteVersion(R"({"other":"1.4"})", id), std::nullopt);
    EXPECT_EQ(remoteVersion(R"(["lumetra","1.4"])", id), std::nullopt);
    EXPECT_EQ(remoteVersion("<html>Not found</html>", id), std::nullopt);
    EXPECT_EQ(remoteVersion("", id), std::nullopt);
    // Malformed UTF-8 inside an otherwise valid document is refused, not repaired.
    EXPECT_EQ(remoteVersion(QByteArray("{\"lumetra\":\"1.4\xff\"}"), id), std::nullopt);
    // Here the stray byte, the start of an unfinished two-byte character, follows the closing
    // brace; the whole reply is refused all the same.
    EXPECT_EQ(remoteVersion(QByteArray("{\"lumetra\":\"1.4\"}\xc3"), id), std::nullopt);
}

TEST(UpdateCheck, OfferTextsInBothLanguages)
{
    // The offered version comes before the installed one, and the last argument picks the
    // language: false for French, true for English. Whole strings are compared, so any change of
    // wording or line break must be made here too.
    const UpdateOffer fr = updateOffer(QStringLiteral("ORVEL LUMETRA"), QStringLiteral("1.2.1"), QStringLiteral("1.2"), false);
    EXPECT_EQ(fr.title, QStringLiteral("Nouvelle version disponible"));
    EXPECT_EQ(fr.text, QStringLiteral("ORVEL LUMETRA 1.2.1 est disponible (vous avez la 1.2).\nTéléchargez et lancez "
                                      "l'installeur : vos réglages et vos fichiers sont conservés."));
    EXPECT_EQ(fr.later, QStringLiteral("Plus tard"));
    EXPECT_EQ(fr.download, QStringLiteral("Télécharger"));
    const UpdateOffer en = updateOffer(QStringLiteral("ORVEL LUMETRA"), QStringLiteral("1.2.1"), QStringLiteral("1.2"), true);
    EXPECT_EQ(en.title, QStringLiteral("New version available"));
    EXPECT_EQ(en.text, QStringLiteral("ORVEL LUMETRA 1.2.1 is available (you have 1.2).\nDownload and run the installer: "
                                      "your settings and files are kept."));
    EXPECT_EQ(en.later, QStringLiteral("Later"));
    EXPECT_EQ(en.download, QStringLiteral("Download"));
}
