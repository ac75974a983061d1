// Runs a fuzz target once on every file of the given folders (its seed corpus), the way
// libFuzzer runs one input. A target signals a broken property by aborting, so a failing
// input ends this program with that signal and the test fails.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    QDirIterator files(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
      }
      const QByteArray input = file.readAll();
      std::fprintf(stderr, "%s\n", qPrintable(file.fileName()));
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
      ++inputs;
    }
  }
  if (inputs == 0) {
    std::fprintf(stderr, "no input in the corpus\n");
    return 1;
  }
  std::printf("%d inputs replayed\n", inputs);
  return 0;
}
