#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "Foundation/Sha256.h"
#include "Speech/ModelDownload.h"
#include "await_task.h"
#include "local_https_server.h"

namespace {

// A model file from the tests' local HTTPS server: the transfer, the write and the SHA-256 taken
// while the bytes stream in (the file is never read a second time).
void BM_ModelDownloadWithDigest(benchmark::State& state) {
  static LocalHttpsServer server;
  QByteArray body(state.range(0) << 20, Qt::Uninitialized);
  for (qsizetype i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 31 + (i >> 12));
  Sha256 digest;
  digest.Add(body.constData(), static_cast<std::size_t>(body.size()));
  const ModelDownload::Source source{server.Url(), QStringLiteral("model.bin"), body.size(), digest.Hex()};
  server.Serve({{.Body = body}});
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("model.bin"));
  ModelDownload download;
  for (auto _ : state) {
    QFile::remove(target);
    Await(download.DownloadAsync(source, target));
  }
  state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ModelDownloadWithDigest)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
