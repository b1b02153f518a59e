/*
 * Runs the command line program as a child process and judges it from outside: by its exit status,
 * its exit code, its two output streams and the files it leaves. Tests write their inputs into a
 * temporary directory of their own, or take them from the test data, and go through one helper
 * that collects the results of a run. Written pictures are read back with QImage and compared with
 * another run or with known sizes and colours. Several tests chain commands, so a project written
 * by one run becomes the input of the next.
 */
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliRun {
    // These defaults describe a run that never finished: -1 and CrashExit fail a check for exit
    // code 0 as well as one for a normal exit.
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

// Waits up to 60 seconds for the child. If it fails to start or takes longer, the untouched
// defaults come back and both texts stay empty. Callers pass an environment only when they need to
// change one; otherwise the child gets that of the test process.
CliRun runCli(const QStringList &args, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumetra-cli"), args);
    CliRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// ASSERT_TRUE returns from the function it stands in, which therefore has to return void. A failed
// open marks the test as failed, but the caller carries on. The file is closed on return, so a
// command started afterwards reads the whole text.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

const QString kData = QStringLiteral(LUMETRA_TEST_DATA);
const QString kHostile = kData + QStringLiteral("/hostile");

} // namespace

// Table of refusals: each row is run on its own and must end normally with a non-zero code and a
// single line on standard error that names the cause.
TEST(LumetraCli, FailuresPrintOneLineAndExitNonZero)
{
    QTemporaryDir dir;
    writeText(dir.filePath("bad.json"), "{\"width\": 4,");
    writeText(dir.filePath("shape.json"), R"({"width": 4, "height": 4, "layers": [{"type": "shape"}]})");
    writeText(dir.filePath("nopic.json"), R"({"width": 4, "height": 4, "layers": [{"type": "image", "image": "gone.png"}]})");
    QFile::copy(kData + "/sample.jpg", dir.filePath("cut.jpg"));
    // Keeps only the first 900 bytes: the picture still begins as a JPEG but ends too early, which
    // the "truncated" row relies on.
    QFile::resize(dir.filePath("cut.jpg"), 900);
    // PNG bytes under a project's extension, for the row that expects "not a zip archive".
    QFile::copy(kData + "/sample.png", dir.filePath("picture.ora"));
    const QString out = dir.filePath("out.png");
    struct Case {
        QStringList args;
        const char *expected;
    };
    // The expected text is only a fragment of the message, so rows can leave out paths that change
    // with the temporary directory. Some inputs are missing on purpose: gone.png, missing.json and
    // cut.jpg.ora are never created. The rows on /dev/zero need the program to refuse a file that
    // has no end rather than read it.
    const Case cases[] = {
        {{"render", dir.filePath("bad.json")}, "expected 2 arguments"},
        {{"render", dir.filePath("bad.json"), out}, "not valid JSON"},
        {{"render", dir.filePath("shape.json"), out}, "unknown layer type \"shape\""},
        {{"render", dir.filePath("nopic.json"), out}, "gone.png"},
        {{"render", dir.filePath("missing.json"), out}, "cannot read"},
        {{"pick", dir.filePath("shape.json"), "x", "1"}, "X must be a number"},
        {{"flood", dir.filePath("cut.jpg"), "1", "1", "0.1", out}, "truncated"},
        {{"flood", kData + "/huge_header.png", "1", "1", "0.1", out}, "too large"},
        {{"flood", kData + "/short_data_16000.png", "1", "1", "0.1", out}, "short_data_16000.png: the file is truncated or damaged"},
        {{"flood", kData + "/sample.png", "1", "1", "1.5", out}, "TOLERANCE must be between 0 and 1"},
        {{"wand", kData + "/sample.png", "1", "1", "0.1", dir.filePath("out.tif")}, "must end in .svg or .png"},
        {{"wand", kData + "/sample.png", "1", "1", "0.1", dir.filePath("no/such/folder/out.png")}, "could not write"},
        {{"filter", "gamma", "nan", kData + "/sample.png", out}, "VALUE must be a number"},
        {{"filter", "gamma", "inf", kData + "/sample.png", out}, "VALUE must be a number"},
        {{"pick", dir.filePath("shape.json"), "nan", "nan"}, "X must be a number"},
        {{"flood", dir.filePath("gone.png"), "1", "1", "0.1", out}, "gone.png"},
        {{"wand", kHostile + "/cut_scan_with_eoi.jpg", "1", "1", "0.1", out}, "cut_scan_with_eoi.jpg: "},
        {{"filter", "negatif", "/dev/zero", out}, "not a regular file"},
        {{"filter", "floo", kData + "/sample.png", out}, "unknown filter \"floo\" (the filters are flou, flou+,"},
        {{"filter", "negatif", "2", kData + "/sample.png", out}, "the filter \"negatif\" takes no VALUE"},
        {{"render", "/dev/zero", out}, "not a regular file"},
        {{"render", kHostile + "/layer_picture_hostile.json", out}, "layer 1: \"rle8_16000.bmp\": "},
        {{"render", kHostile + "/document_30000.json", out}, "\"width\" must be from 1 to 16384, not 30000"},
        {{"render", kHostile + "/text_1000000.ora", out}, "layer 1: \"text\" holds more than 20000 characters"},
        {{"render", kHostile + "/scale_overflow.ora", out}, "layer 1: \"scale\" must be from 1e-05 to 10000"},
        {{"render", kHostile + "/scale_1e6.json", out}, "layer 1: \"x\" must be from -1e+07 to 1e+07"},
        {{"render", kHostile + "/attributes_50000.ora", out}, "an element of stack.xml has more than 256 attributes"},
        {{"render", kHostile + "/bomb_zeros.ora", out}, "layer 1: \"data/a.png\": not a picture in a known format"},
        {{"render", kHostile + "/bomb_png_1x1.ora", out}, "holds 134217761 bytes, far more than a 1 "},
        {{"project", dir.filePath("shape.json"), dir.filePath("out.png")}, "OUT must end in .ora"},
        {{"project", dir.filePath("bad.json"), dir.filePath("out.ora")}, "not valid JSON"},
        {{"render", dir.filePath("cut.jpg.ora"), out}, "cannot read"},
        {{"render", dir.filePath("picture.ora"), out}, "picture.ora: not a zip archive"},
        {{"thumbnail", kData + "/sample.png", out}, "expected 3 arguments"},
        {{"thumbnail", kData + "/sample.png", out, "0"}, "SIZE must be a whole number from 1 to 4096"},
        {{"thumbnail", kData + "/sample.png", out, "big"}, "SIZE must be a whole number"},
        {{"thumbnail", kHostile + "/not_a_zip.ora", out, "128"}, "not_a_zip.ora: "},
        {{"thumbnail", kHostile + "/layers_100000.ora", out, "128"}, "more than 4000 layers"},
        {{"thumbnail", kData + "/huge_header.png", out, "128"}, "too large"},
        {{"thumbnail", "/dev/zero", out, "128"}, "not a regular file"},
        {{"frobnicate"}, "unknown command"},
    };
    for (const Case &c : cases) {
        // Adds the command's arguments to a failure message, since all the rows share the checks
        // below.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        // Tells a refusal from a crash: the exit code alone means something only after a normal
        // exit.
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_NE(run.exitCode, 0);
        const QString firstLine = run.err.section('\n', 0, 0);
        EXPECT_TRUE(firstLine.contains(QLatin1String(c.expected))) << run.err.toStdString();
        if (c.args[0] != QLatin1String("frobnicate")) { // an unknown command also lists the commands
            // Exactly one newline means one complete line: a message without its line end fails,
            // and so does any further output after it.
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        }
    }
}

// Compares two routes to the same region: the flood mask directly, and the wand's outline filled
// again. Noise gives the outline many holes and ragged edges, where a wrong direction or fill rule
// would show as differing pixels.
TEST(LumetraCli, WandOutlineFillsExactlyTheFloodRegion)
{
    QTemporaryDir dir;
    QImage noise(160, 90, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each run. About 60 pixels in 100 are light, as
    // bounded(100) yields 0 to 99.
    QRandomGenerator random(11);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.bounded(100) < 60 ? qRgb(240, 240, 240) : qRgb(30, 60, 90));
    // Forces the start pixel to be light, whatever the noise put there. The commands are given
    // 80.7 and 45.2, which fall in pixel (80, 45).
    noise.setPixel(80, 45, qRgb(240, 240, 240));
    const QString in = dir.filePath("noise.png");
    ASSERT_TRUE(noise.save(in));

    const QString flood = dir.filePath("flood.png"), wand = dir.filePath("wand.png"), svg = dir.filePath("wand.svg");
    ASSERT_EQ(runCli({"flood", in, "80.7", "45.2", "0.1", flood}).exitCode, 0);
    ASSERT_EQ(runCli({"wand", in, "80.7", "45.2", "0.1", wand}).exitCode, 0);
    ASSERT_EQ(runCli({"wand", in, "80.7", "45.2", "0.1", svg}).exitCode, 0);
    const QImage floodMask(flood), wandMask(wand);
    // The format and size are asserted first, so the comparison below cannot succeed on two
    // pictures that failed to load.
    ASSERT_EQ(floodMask.format(), QImage::Format_Grayscale8);
    ASSERT_EQ(floodMask.size(), QSize(160, 90));
    EXPECT_EQ(floodMask, wandMask);
    EXPECT_EQ(floodMask.pixelColor(80, 45).value(), 255);
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    // The path is meant to be filled with the nonzero rule, so the file has to state it. The
    // leading M shows that the path has content, unlike the empty one for a start point outside
    // the picture.
    EXPECT_TRUE(svgText.contains("fill-rule=\"nonzero\""));
    EXPECT_TRUE(svgText.contains("d=\"M"));
}

TEST(LumetraCli, RenderFollowsTheExportRulesAndPickReadsTheDocument)
{
    QTemporaryDir dir;
    QFile::copy(kData + "/sample.png", dir.filePath("sample.png"));
    // The fractional size tests rounding: 48.4 by 31.6 has to export as 48 by 32. The position is
    // the centre of the layer, so a picture of 48 by 32 at (24, 16) has its corner at the
    // document's origin and document points match its pixels.
    writeText(dir.filePath("doc.json"), R"({"width": 48.4, "height": 31.6, "background": null,
        "layers": [{"type": "image", "image": "sample.png", "x": 24, "y": 16}]})");
    const CliRun png = runCli({"render", dir.filePath("doc.json"), dir.filePath("carte")});
    ASSERT_EQ(png.exitCode, 0) << png.err.toStdString();
    // The output name had no extension: the program adds .png and prints the path it really wrote.
    EXPECT_EQ(png.out.trimmed(), dir.filePath("carte.png"));
    const QImage rendered(dir.filePath("carte.png"));
    EXPECT_EQ(rendered.size(), QSize(48, 32));

    const CliRun pick = runCli({"pick", dir.filePath("doc.json"), "3.9", "2.1"});
    ASSERT_EQ(pick.exitCode, 0) << pick.err.toStdString();
    // The point (3.9, 2.1) lies in pixel (3, 2): coordinates are cut down to the pixel, not
    // rounded to (4, 2).
    const QColor expected = QImage(kData + "/sample.png").pixelColor(3, 2);
    // Eight hex digits with alpha first, padded with zeros and in capitals: an opaque red reads
    // #FFFF0000.
    EXPECT_EQ(pick.out.trimmed(), QStringLiteral("#%1").arg(expected.rgba(), 8, 16, QLatin1Char('0')).toUpper());
    // An x equal to the width is already outside the document. That is an answer, "none", printed
    // on standard output.
    EXPECT_EQ(runCli({"pick", dir.filePath("doc.json"), "48.4", "0"}).out.trimmed(), QStringLiteral("none"));
}

// The project a description becomes renders exactly as the description does, and fails without
// touching the file there before.
TEST(LumetraCli, RenderTakesAPictureAndWritesTheNewerFormats)
{
    QTemporaryDir dir;
    // The extension alone selects the format to write.
    for (const char *extension : {"webp", "avif", "jxl"}) {
        SCOPED_TRACE(extension);
        const QString out = dir.filePath(QStringLiteral("photo.") + QString::fromLatin1(extension));
        const CliRun run = runCli({"render", kData + QStringLiteral("/sample.png"), out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // With a known extension the path is printed unchanged, where a bare name would have
        // gained one.
        EXPECT_EQ(run.out.trimmed(), out);
        // Read back through the program's own decoder: the same size as the picture rendered.
        const CliRun back = runCli({"render", out, dir.filePath(QStringLiteral("back.png"))});
        ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
        // Only the size is compared, so an encoder that alters pixel values slightly does not fail
        // the test.
        EXPECT_EQ(QImage(dir.filePath(QStringLiteral("back.png"))).size(), QSize(48, 32));
    }
}

TEST(LumetraCli, ProjectRendersAsItsDescription)
{
    QTemporaryDir dir;
    QFile::copy(kData + "/sample.png", dir.filePath("sample.png"));
    // The layers carry what a project could lose on the way: a rotation, a blend mode, text with
    // an accented letter and a coloured background.
    writeText(dir.filePath("doc.json"), R"({"width": 60, "height": 40, "background": "#FF336699",
        "layers": [{"type": "image", "image": "sample.png", "x": 30, "y": 20, "rotation": 0.5, "blend": "Produit"},
                   {"type": "text", "text": "Hé", "fontSize": 20, "x": 30, "y": 20}]})");
    const CliRun project = runCli({"project", dir.filePath("doc.json"), dir.filePath("doc.ora")});
    ASSERT_EQ(project.exitCode, 0) << project.err.toStdString();
    ASSERT_EQ(runCli({"render", dir.filePath("doc.json"), dir.filePath("from-json.png")}).exitCode, 0);
    const CliRun render = runCli({"render", dir.filePath("doc.ora"), dir.filePath("from-ora.png")});
    ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
    const QImage fromJson(dir.filePath("from-json.png")), fromOra(dir.filePath("from-ora.png"));
    // Two pictures that both failed to load would compare equal, so one of them has to be known to
    // exist.
    ASSERT_FALSE(fromJson.isNull());
    // Equality is exact, pixel for pixel: saving and reading the project may not change the
    // rendering at all.
    EXPECT_EQ(fromJson, fromOra);

    QFile before(dir.filePath("doc.ora"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // Taken before the failing run, to show that a refused description leaves the earlier project
    // as it was, byte for byte.
    const QByteArray bytes = before.readAll();
    writeText(dir.filePath("bad.json"), "{");
    // The output path is the existing project, so a command that opened it for writing before
    // parsing the description would destroy it.
    EXPECT_EQ(runCli({"project", dir.filePath("bad.json"), dir.filePath("doc.ora")}).exitCode, 1);
    QFile after(dir.filePath("doc.ora"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

// A file manager's thumbnailer: a project we saved and a picture, fitted inside the size asked.
TEST(LumetraCli, ThumbnailOfAProjectAndOfAPicture)
{
    QTemporaryDir dir;
    // With no layers, the background is the only colour in the thumbnail, and any pixel of it can
    // be checked.
    writeText(dir.filePath("doc.json"), R"({"width": 600, "height": 300, "background": "#FF2060A0", "layers": []})");
    ASSERT_EQ(runCli({"project", dir.filePath("doc.json"), dir.filePath("doc.ora")}).exitCode, 0);
    const CliRun project = runCli({"thumbnail", dir.filePath("doc.ora"), dir.filePath("doc.png"), "128"});
    ASSERT_EQ(project.exitCode, 0) << project.err.toStdString();
    const QImage fromProject(dir.filePath("doc.png"));
    // The longer side takes the size asked and the other follows: 300 × 128 / 600 = 64.
    EXPECT_EQ(fromProject.size(), QSize(128, 64));
    // The middle pixel must have the background's colour #2060A0, so a blank picture of the right
    // size is not enough.
    EXPECT_EQ(fromProject.pixel(64, 32), qRgb(0x20, 0x60, 0xA0));

    const CliRun picture = runCli({"thumbnail", kData + "/sample.jpg", dir.filePath("jpg.png"), "24"});
    ASSERT_EQ(picture.exitCode, 0) << picture.err.toStdString();
    const QImage fromPicture(dir.filePath("jpg.png"));
    // Checks the longer side, whichever it is, so the test does not depend on the picture's
    // orientation.
    EXPECT_EQ(std::max(fromPicture.width(), fromPicture.height()), 24);
}

// The independent reader of scripts/ora_check.py accepts what we write, and we read the files it
// lays out as other writers do (Python's zip writer, deflated pictures, nested stacks, 16 bits).
TEST(LumetraCli, ProjectsPassAnIndependentReaderAndWeReadItsSamples)
{
    // An empty result means that python3 is not on the search path. The test is then skipped
    // instead of failing on machines without it.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString checker = kData + QStringLiteral("/../../scripts/ora_check.py");
    QTemporaryDir dir;
    QFile::copy(kData + "/sample.png", dir.filePath("sample.png"));
    // Covers a scaled and mirrored picture and a hidden text, so the checker meets more than plain
    // layers.
    writeText(dir.filePath("doc.json"), R"({"width": 50, "height": 30, "background": "#FFFFFFFF",
        "layers": [{"type": "image", "image": "sample.png", "x": 20, "y": 12, "scale": 1.5, "flipH": true},
                   {"type": "text", "text": "Oui", "fontSize": 16, "x": 25, "y": 15, "visible": false}]})");
    ASSERT_EQ(runCli({"project", dir.filePath("doc.json"), dir.filePath("ours.ora")}).exitCode, 0);

    QProcess check;
    check.start(python, {checker, dir.filePath("ours.ora")});
    ASSERT_TRUE(check.waitForFinished(60000));
    // The checker's standard output is added to the message when it rejects the file.
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    QProcess samples;
    samples.start(python, {checker, QStringLiteral("--make-samples"), dir.filePath("samples")});
    ASSERT_TRUE(samples.waitForFinished(60000));
    ASSERT_EQ(samples.exitCode(), 0);
    const QStringList made = QDir(dir.filePath("samples")).entryList({QStringLiteral("*.ora")});
    // Without this minimum, an empty directory would make the loop below pass with nothing
    // rendered.
    EXPECT_GE(made.size(), 2);
    for (const QString &name : made) {
        // Only success is required here: the pictures rendered from the samples are not compared
        // with anything.
        const CliRun render = runCli({"render", dir.filePath("samples/" + name), dir.filePath(name + ".png")});
        EXPECT_EQ(render.exitCode, 0) << name.toStdString() << ": " << render.err.toStdString();
    }
}

// A start point outside the picture is not an error: the command succeeds and still writes an SVG,
// whose path has no content.
TEST(LumetraCli, WandOutsideThePictureWritesAnEmptyPath)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("outside.svg");
    const CliRun run = runCli({"wand", kData + "/sample.png", "-5", "-5", "0.1", svg});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("d=\"\"")) << "a point outside selects nothing";
}

// Diagnostics of the libraries (here Qt's plugin loader, asked to speak up) reach standard error
// while a command runs: nothing but the known codec and platform chatter is silenced.
TEST(LumetraCli, LibraryDiagnosticsReachStandardError)
{
    QTemporaryDir dir;
    // Starts from the current environment and adds one variable, so the child keeps the rest of
    // its settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes Qt log its search for plugins. Reading a JPEG brings in the image format plugins,
    // whose directory is called imageformats.
    environment.insert("QT_DEBUG_PLUGINS", "1");
    const CliRun run = runCli({"flood", kData + "/sample.jpg", "1", "1", "0.1", dir.filePath("m.png")}, environment);
    // The command still has to succeed: the extra output is diagnostics, not a failure.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("imageformats")) << run.err.toStdString();
}
