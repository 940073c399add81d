// Naming photos by the date taken: a "<taken>_<n001>" preview over 1,000 and
// 10,000 small JPEGs with Exif dates, against a bare loop that reads the same
// files with Exiv2 on the same number of threads. Each preview reads every
// file anew (the readings kept on the entries are dropped before it).
#include "core/metadata/metadata_reader.h"
#include "core/model/file_list.h"
#include "core/platform/worker_threads.h"
#include "core/search/replace_preview.h"

#include "media_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <exiv2/exiv2.hpp>
#include <map>
#include <memory>
#include <thread>

using namespace kvl;

namespace {

// n copies of one small tagged JPEG, each with its own date, in a folder
// kept for the whole run (on tmpfs where there is one).
struct TPhotoFolder {
    std::unique_ptr<QTemporaryDir> Dir;
    QStringList Files;
    std::unique_ptr<TKvlFileList> List;
};

const TPhotoFolder& PhotosOf(int n) {
    static std::map<int, TPhotoFolder> folders;
    TPhotoFolder& folder = folders[n];
    if (folder.Dir)
        return folder;
    const QString base = QDir("/dev/shm").exists() ? "/dev/shm" : QDir::tempPath();
    folder.Dir = std::make_unique<QTemporaryDir>(base + "/kvl_bench_photos_XXXXXX");
    const QString model = folder.Dir->filePath("model.jpg");
    for (int i = 0; i < n; ++i) {
        const QString path = folder.Dir->filePath(QString("IMG_%1.JPG").arg(i, 5, 10, QChar('0')));
        const QString date = QString("2024:05:%1 10:%2:%3")
                                 .arg(1 + i / 3600 % 28, 2, 10, QChar('0'))
                                 .arg(i / 60 % 60, 2, 10, QChar('0'))
                                 .arg(i % 60, 2, 10, QChar('0'));
        kvl::test::WriteTaggedJpeg(path,
                                   {{"Exif.Image.Make", "Canon"},
                                    {"Exif.Image.Model", "Canon EOS R6"},
                                    {"Exif.Photo.DateTimeOriginal", date}},
                                   64, 48);
        folder.Files << path;
    }
    QFile::remove(model);
    folder.List = std::make_unique<TKvlFileList>();
    folder.List->Add(folder.Files.join(u'\n'));
    return folder;
}

// As many threads as a preview's readings use: the workers and the caller.
int ReadingThreads() {
    return std::min(TWorkerThreads::Processors(), TWorkerThreads::kMaxThreads);
}

// Every line renamed to its date taken and a number.
TReplaceRequest TakenNumbering() {
    TReplaceRequest request;
    request.Search = QStringLiteral("*");
    request.Replacement = QStringLiteral("<taken>_<n001>");
    return request;
}

void BM_TakenPreview(benchmark::State& state) {
    const TPhotoFolder& photos = PhotosOf(int(state.range(0)));
    TKvlFileList& list = *photos.List;
    const TReplaceRequest request = TakenNumbering();
    const QStringList lines = list.Lines();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < list.Count(); ++i)
            list.GetEntry(i)->Metadata.reset();
        state.ResumeTiming();
        TReplacePreview preview = MakeReplacePreview(lines, request, list, {});
        if (preview.Items.size() != lines.size())
            state.SkipWithError("not every line changed");
        benchmark::DoNotOptimize(preview);
    }
    state.counters["threads"] = ReadingThreads();
}

// One step of a preview that fills as the readings arrive: what the window's
// thread spends on the rows of the first half of the lines, their readings
// kept on the entries.
void BM_TakenPreviewFillStep(benchmark::State& state) {
    const TPhotoFolder& photos = PhotosOf(int(state.range(0)));
    TKvlFileList& list = *photos.List;
    TReplaceRequest request = TakenNumbering();
    const QStringList lines = list.Lines();
    (void)MakeReplacePreview(lines, request, list, {});
    request.LineEnd = int(lines.size() / 2);
    for (auto _ : state) {
        TReplacePreview preview = MakeReplacePreview(lines, request, list, {});
        if (preview.Items.size() != lines.size() / 2)
            state.SkipWithError("not every line of the half changed");
        benchmark::DoNotOptimize(preview);
    }
}

// Exiv2 alone: open, read the metadata, look up the date; the files shared
// out one by one.
void BM_BareExiv2Loop(benchmark::State& state) {
    const TPhotoFolder& photos = PhotosOf(int(state.range(0)));
    PrepareMetadataReaders();
    std::vector<std::string> paths;
    for (const QString& f : photos.Files)
        paths.push_back(QFile::encodeName(f).toStdString());
    for (auto _ : state) {
        std::atomic<size_t> next{0};
        std::atomic<int> found{0};
        auto work = [&] {
            for (size_t i = next++; i < paths.size(); i = next++) {
                auto image = Exiv2::ImageFactory::open(paths[i]);
                image->readMetadata();
                const Exiv2::ExifData& exif = image->exifData();
                if (exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal")) != exif.end())
                    ++found;
            }
        };
        std::vector<std::thread> threads;
        for (int t = 1; t < ReadingThreads(); ++t)
            threads.emplace_back(work);
        work();
        for (std::thread& t : threads)
            t.join();
        if (found != int(paths.size()))
            state.SkipWithError("a date was not found");
    }
    state.counters["threads"] = ReadingThreads();
}

BENCHMARK(BM_TakenPreview)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TakenPreviewFillStep)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BareExiv2Loop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
