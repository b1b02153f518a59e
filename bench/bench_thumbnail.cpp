// A file manager's thumbnail of a 4000 × 3000 project (photo-like, with its merged picture and
// stored thumbnail, as we save it), as `lumetra-cli thumbnail` makes it without the process start:
// at 256 pixels (the large size, served by the stored thumbnail) and 1024 (extra large, from the
// merged picture). The peer, on one thread as we run, is libvips's thumbnail of the merged picture as a PNG file of its own,
// encoded to PNG the same way. Memory floor: the file's bytes plus, at 1024, the decoded merged
// picture (48 MB).

#include <vips/vips8>

#include "codecs/image_decoder.h"
#include "files/file_thumbnail.h"
#include "project/project_file.h"
#include "project/project_png.h"
#include "project/zip_reader.h"
#include "support/bench_images.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lumetra;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

struct Files {
    QTemporaryDir dir;
    QString project = dir.filePath(QStringLiteral("photo.ora"));
    QString merged = dir.filePath(QStringLiteral("merged.png"));
};

const Files &files()
{
    static const Files *made = [] {
        auto *f = new Files;
        Document doc;
        doc.docSize = QSizeF(kWidth, kHeight);
        doc.layers.push_back(std::make_shared<ImageLayer>(1, bench::photoLike(kWidth, kHeight), QStringLiteral("photo"),
                                                          Adjust(), 1, kWidth / 2.0, kHeight / 2.0));
        writeProjectFile(doc, f->project);
        QFile project(f->project);
        project.open(QIODevice::ReadOnly);
        const ZipReader zip(project.readAll());
        QFile merged(f->merged);
        merged.open(QIODevice::WriteOnly);
        merged.write(zip.read(QStringLiteral("mergedimage.png"), kMaxPictureFileBytes));
        return f;
    }();
    return *made;
}

void BM_Thumbnail_Ours(benchmark::State &state)
{
    const QString path = files().project;
    qsizetype size = 0;
    for (auto _ : state)
        size = encodeProjectPng(fileThumbnail(path, int(state.range(0)))).size();
    state.counters["KB_out"] = double(size) / 1e3;
}

void BM_Thumbnail_Vips(benchmark::State &state)
{
    const QByteArray path = files().merged.toUtf8();
    size_t size = 0;
    for (auto _ : state) {
        void *buffer = nullptr;
        vips::VImage::thumbnail(path.constData(), int(state.range(0)))
            .write_to_buffer(".png", &buffer, &size, vips::VImage::option()->set("compression", 1));
        g_free(buffer);
    }
    state.counters["KB_out"] = double(size) / 1e3;
}

} // namespace

BENCHMARK(BM_Thumbnail_Ours)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Thumbnail_Vips)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_concurrency_set(1); // one thread each: the comparison is per core, as the thumbnailer runs
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
