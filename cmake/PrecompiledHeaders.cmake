# Precompiled headers for every target the project compiles with its own flags.
#
# GCC takes a precompiled header only if it was built with the same code-generation flags
# (-fPIC for libraries, -fPIE for programs, -O, -g, the sanitizers), so each kind of target
# reuses the headers of one small host target of that kind: a host compiles them once and
# the others load the result. A target gets the Qt Widgets and GoogleTest headers only when
# it can see them through what it links, so a precompiled header never lets a source use
# what its own target does not link.
#
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them; that shows a source that uses
# a header without including it.

# In most sources, directly or through the project's headers (measured with g++ -H).
set(NIVORA_PCH_CORE
  <algorithm> <atomic> <chrono> <functional> <map> <memory> <mutex> <optional> <string>
  <utility> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDeadlineTimer> <QDir> <QElapsedTimer>
  <QFile> <QFileInfo> <QHash> <QList> <QObject> <QPointer> <QRegularExpression> <QSet>
  <QString> <QStringList> <QThread> <QTimer> <QUrl> <QVariant>
  <nlohmann/json.hpp>)
set(NIVORA_PCH_WIDGETS <QColor> <QFont> <QImage> <QPainter> <QApplication> <QWidget>)
# gmock is in one source only, QTest in a few and with a folder of its own in its macros.
set(NIVORA_PCH_TESTS <gtest/gtest.h>)

# _nivora_sees(<out> <target>): the imported Qt and GoogleTest targets whose headers the
# sources of <target> can include: its own links, then their public links, recursively.
function(_nivora_sees out target)
  get_property(known GLOBAL PROPERTY _nivora_sees_${target} SET)
  if(known)
    get_property(seen GLOBAL PROPERTY _nivora_sees_${target})
    set(${out} ${seen} PARENT_SCOPE)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  set(links)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(own ${target} LINK_LIBRARIES)
    if(own)
      list(APPEND links ${own})
    endif()
  endif()
  get_target_property(public ${target} INTERFACE_LINK_LIBRARIES)
  if(public)
    list(APPEND links ${public})
  endif()
  set(seen)
  foreach(link ${links})
    # Generator expressions (a private link of a static library among them) and CMake's
    # directory markers say nothing about headers.
    if(link MATCHES "^\\$<|^::@")
      continue()
    endif()
    if(link MATCHES "^(nivora_options|Qt6::Widgets|GTest::gtest|GTest::gmock)$")
      list(APPEND seen ${link})
    endif()
    if(TARGET ${link} AND NOT link MATCHES "::")
      _nivora_sees(below ${link})
      list(APPEND seen ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES seen)
  set_property(GLOBAL PROPERTY _nivora_sees_${target} ${seen})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# _nivora_pch_host(<out> <kind> <widgets> <tests>): the host for that kind of target,
# created on first use.
function(_nivora_pch_host out kind widgets tests)
  set(host pch_${kind})
  set(headers ${NIVORA_PCH_CORE})
  set(links nivora_options Qt6::Core nlohmann_json::nlohmann_json)
  if(widgets)
    string(APPEND host _widgets)
    list(APPEND headers ${NIVORA_PCH_WIDGETS})
    list(APPEND links Qt6::Widgets)
  endif()
  if(tests)
    string(APPEND host _tests)
    list(APPEND headers ${NIVORA_PCH_TESTS})
    list(APPEND links GTest::gtest)
  endif()
  if(NOT TARGET ${host})
    set(source ${PROJECT_BINARY_DIR}/pch/${host}.cpp)
    if(kind STREQUAL "program")
      file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
      add_executable(${host} EXCLUDE_FROM_ALL ${source})
    else()
      file(CONFIGURE OUTPUT ${source} CONTENT "// Only compiles the precompiled headers.\n")
      add_library(${host} STATIC EXCLUDE_FROM_ALL ${source})
    endif()
    set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    target_link_libraries(${host} PRIVATE ${links})
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

# _nivora_targets(<out> <dir>): the targets defined in <dir> and below.
function(_nivora_targets out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _nivora_targets(below ${sub})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# nivora_precompile_headers(): gives every library and program compiled with nivora_options
# the precompiled headers of its kind. Call once, after every target is defined.
function(nivora_precompile_headers)
  _nivora_targets(targets ${PROJECT_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^pch_" OR NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    _nivora_sees(seen ${target})
    if(NOT "nivora_options" IN_LIST seen)
      continue()
    endif()
    set(widgets OFF)
    if("Qt6::Widgets" IN_LIST seen)
      set(widgets ON)
    endif()
    set(tests OFF)
    if(type STREQUAL "EXECUTABLE")
      set(kind program)
      if("GTest::gtest" IN_LIST seen OR "GTest::gmock" IN_LIST seen)
        set(tests ON)
      endif()
    else()
      set(kind library)
    endif()
    _nivora_pch_host(host ${kind} ${widgets} ${tests})
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()
