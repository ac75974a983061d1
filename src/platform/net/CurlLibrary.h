#pragma once

#include <curl/curl.h>

#include <QString>
#include <memory>

namespace platform {

// libcurl's entry points, looked up in the shared library when the first request is made
// rather than by the loader when the program starts: libcurl and the 25 libraries it
// needs delayed every start's first frame, which needs no network.
struct CurlLibrary {
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;

  // The installed libcurl, loaded and initialised by the first caller and kept until the
  // process ends (a request whose result only a later launch reads may still be inside
  // it while static objects are destroyed). Null, with the reason, when it cannot be.
  static const CurlLibrary* shared(QString* failure);
  // From now on shared() loads nothing: it fails unless the library is loaded already.
  // Returns once a loading under way has ended. For the end of the program: curl's set-up
  // runs OpenSSL's, which crashes when the process's exit tears OpenSSL down meanwhile, and
  // a request left running (one whose answer only a later launch reads) may be the first.
  static void endLoading();

  // The library of that name and major version ("curl", 4: libcurl.so.4) with every entry
  // point above, initialised; null, with the reason, when it or one of them is missing.
  static std::unique_ptr<CurlLibrary> open(const QString& name, int version, QString* failure);
};

}  // namespace platform
