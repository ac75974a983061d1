#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <mutex>

namespace platform {

// Typed settings of one installation (bool, integer, text, text list, bytes), kept in one
// file that is rewritten atomically on every change. Registered defaults are fall-back
// values only: never written to the file and never hiding a stored value.
// Safe from any thread.
class UserDefaults {
 public:
  enum class Access {
    ReadWrite,
    // Leaves the file as it is: an unreadable file or entry is neither set aside nor
    // rewritten, and changes stay in memory. For a program that looks at an installation
    // beside the app (nivora-tool); the app is the one to set damage aside.
    ReadOnly,
  };

  static UserDefaults& standardUserDefaults();  // the installation's file under Paths
  // How standardUserDefaults() uses the file; before its first use.
  static void setStandardAccess(Access access);

  explicit UserDefaults(QString filePath, Access access = Access::ReadWrite);

  QVariant objectForKey(const QString& key) const;  // invalid when neither stored nor registered
  bool boolForKey(const QString& key) const;
  qint64 integerForKey(const QString& key) const;
  QString stringForKey(const QString& key) const;  // a number reads as its text; other kinds as ""
  QStringList stringArrayForKey(const QString& key) const;
  QByteArray dataForKey(const QString& key) const;

  void setBool(bool value, const QString& forKey);
  void setInteger(qint64 value, const QString& forKey);
  // Accepts bool, integers, QString, QStringList and QByteArray; an invalid QVariant removes the key.
  void setObject(const QVariant& value, const QString& forKey);
  void removeObjectForKey(const QString& key);

  void registerDefaults(const QVariantMap& defaults);
  // Writes the stored values now; false when the file could not be written (or is only read).
  bool synchronize();

  QString filePath() const { return filePath_; }

 private:
  void load();               // REQUIRES: mutex_ held
  bool writeLocked() const;  // REQUIRES: mutex_ held
  // A file that cannot be written is told once, until a write succeeds again (a read-only
  // home would say it at every change). REQUIRES: mutex_ held
  void writeOrSayWhyNot();

  const QString filePath_;
  const Access access_;
  mutable std::mutex mutex_;
  QVariantMap stored_;           // guarded by mutex_
  QVariantMap registered_;       // guarded by mutex_
  bool toldUnwritable_ = false;  // guarded by mutex_
};

}  // namespace platform
