// The settings file may be damaged or written by another program: reading any text must
// not crash, and what was read, written and read again must give the same values.
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "platform/settings/UserDefaultsFile.h"

using platform::UserDefaultsFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const UserDefaultsFile first = UserDefaultsFile::read(text);
  if (!first.readable && (!first.values.isEmpty() || !first.unreadable.isEmpty())) std::abort();
  for (const QString& key : first.values.keys())
    if (first.unreadable.contains(key)) std::abort();

  const UserDefaultsFile again = UserDefaultsFile::read(UserDefaultsFile::write(first.values));
  if (!again.readable || !again.unreadable.isEmpty() || again.values != first.values) std::abort();
  return 0;
}
