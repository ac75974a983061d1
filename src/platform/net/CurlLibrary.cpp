#include "platform/net/CurlLibrary.h"

#include <QLibrary>
#include <mutex>

namespace platform {
namespace {

// The run-time package's library, libcurl.so.4; the development package's unversioned
// link is not on a user's machine.
const QString kInstalledName = QStringLiteral("curl");
constexpr int kInstalledVersion = 4;

struct Loaded {
  std::unique_ptr<CurlLibrary> library;
  QString failure;
};
std::mutex loadingMutex;
// Never destroyed, for the same reason the library is never unloaded.
const Loaded* loaded = nullptr;  // guarded by loadingMutex
bool loadingEnded = false;       // guarded by loadingMutex

template <typename Function>
bool resolve(QLibrary& library, const char* symbol, Function& target, QString* failure) {
  target = reinterpret_cast<Function>(library.resolve(symbol));
  if (!target) *failure = QStringLiteral("%1 has no %2").arg(library.fileName(), QLatin1String(symbol));
  return target != nullptr;
}

}  // namespace

std::unique_ptr<CurlLibrary> CurlLibrary::open(const QString& name, int version, QString* failure) {
  // Never unloaded: QLibrary leaves a loaded library in place when it goes.
  QLibrary library(name, version);
  if (!library.load()) {
    *failure = QStringLiteral("libcurl cannot be loaded: %1").arg(library.errorString());
    return nullptr;
  }
  auto curl = std::make_unique<CurlLibrary>();
  decltype(&curl_global_init) globalInit = nullptr;
  const bool complete = resolve(library, "curl_global_init", globalInit, failure) &&
                        resolve(library, "curl_easy_init", curl->easyInit, failure) &&
                        resolve(library, "curl_easy_setopt", curl->easySetopt, failure) &&
                        resolve(library, "curl_easy_perform", curl->easyPerform, failure) &&
                        resolve(library, "curl_easy_getinfo", curl->easyGetinfo, failure) &&
                        resolve(library, "curl_easy_cleanup", curl->easyCleanup, failure) &&
                        resolve(library, "curl_easy_strerror", curl->easyStrerror, failure) &&
                        resolve(library, "curl_slist_append", curl->slistAppend, failure) &&
                        resolve(library, "curl_slist_free_all", curl->slistFreeAll, failure);
  if (!complete) return nullptr;
  // Before any handle exists and once per library: curl's global set-up is not thread-safe.
  if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    *failure = QStringLiteral("libcurl cannot be initialised (%1)").arg(static_cast<int>(code));
    return nullptr;
  }
  return curl;
}

const CurlLibrary* CurlLibrary::shared(QString* failure) {
  std::lock_guard lock(loadingMutex);
  if (!loaded) {
    if (loadingEnded) {
      *failure = QStringLiteral("libcurl is not loaded while the program ends");
      return nullptr;
    }
    auto* result = new Loaded;
    result->library = open(kInstalledName, kInstalledVersion, &result->failure);
    loaded = result;
  }
  if (!loaded->library) *failure = loaded->failure;
  return loaded->library.get();
}

void CurlLibrary::endLoading() {
  std::lock_guard lock(loadingMutex);
  loadingEnded = true;
}

}  // namespace platform
