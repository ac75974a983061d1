#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace ui {

// Images of the application's resource folder, by name, the way the handset finds them:
// "btn_back.png" loads the double-resolution "btn_back@2x.png" when there is one (its
// device pixel ratio is 2, so its size in points is deviceIndependentSize()), else the
// plain file. Names may include folders ("push-images.bundle/tstopbj.png"). The kit never
// tints images: they are always drawn in their own colours. Resource images are kept once
// read, except pictures of more than a megabyte (those of the screen's size), which are read
// at each use. Thread-safe.
class Image {
 public:
  // A null image when there is no such resource.
  static QImage named(const QString& name);
  // The same lookup for a full path ("%@/%@" of resources::Bundle::resourcePath() and a name, or a file).
  static QImage withContentsOfFile(const QString& path);
  // Starts reading the resource image `name` on a thread of its own, for a large picture the
  // first frame shows: named() then waits for that reading instead of doing its own, and
  // the screens can be built meanwhile. Does nothing for an image kept or being read.
  static void readAhead(const QString& name);
  // The same for several, read one after another on one thread, in the order given (the
  // one needed first, first).
  static void readAhead(const QStringList& names);
};

}  // namespace ui
