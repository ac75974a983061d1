#include "StoreAlertText.h"

#include <QFileInfo>

#include "records/PersistentStoreStack.h"

namespace {

using Cause = platform::ObjectStoreError::Cause;

const QString kKeptReadable = QStringLiteral("已保存的记录仍可查看。");

// The set-aside file's name, free to wrap before "damaged": whole, it is wider than an alert.
QString shownFileName(const QString& path) {
  return QFileInfo(path).fileName().replace(QStringLiteral(".damaged-"), QStringLiteral(".\u200Bdamaged-"));
}

// Why nothing new is stored, for a store that can be read but not written.
StoreAlertText notWritable(Cause cause) {
  if (cause == Cause::DiskFull) {
    return {QStringLiteral("存储空间已满"),
            QStringLiteral("存储空间不足，新的来电提醒无法保存，删除也不会生效。请清理存储空间后重新打开应用。") +
                kKeptReadable};
  }
  if (cause == Cause::WriteProtected) {
    return {QStringLiteral("无法保存来电提醒"),
            QStringLiteral("保存来电记录的文件夹是只读的，新的来电提醒不会被保存，删除也不会生效。") + kKeptReadable};
  }
  return {QStringLiteral("无法保存来电提醒"),
          QStringLiteral("保存来电记录时出错，新的来电提醒不会被保存，删除也不会生效。") + kKeptReadable};
}

}  // namespace

std::optional<StoreAlertText> storeConditionAlert(const StoreCondition& condition) {
  const Cause cause = condition.error.cause();
  switch (condition.state) {
    case StoreCondition::State::Sound:
      return std::nullopt;
    case StoreCondition::State::SetAside: {
      const bool damaged = cause == Cause::Damaged || condition.error.code == platform::ObjectStoreDamaged;
      QString message = (damaged ? QStringLiteral("保存来电记录的文件已损坏。")
                                 : QStringLiteral("保存来电记录的文件不是本应用能读取的格式。")) +
                        QStringLiteral("原文件已另存为“%1”，应用已新建记录文件，新的来电提醒会照常保存。")
                            .arg(shownFileName(condition.setAsidePath));
      if (condition.salvagedRecords > 0)
        message += QStringLiteral("能读出的%1条记录已找回。").arg(condition.salvagedRecords);
      return StoreAlertText{damaged ? QStringLiteral("来电记录已损坏") : QStringLiteral("来电记录无法读取"), message};
    }
    case StoreCondition::State::ReadOnly:
      return notWritable(cause);
    case StoreCondition::State::Unavailable: {
      QString message = QStringLiteral("保存来电记录的文件无法打开，来电记录无法显示，新的来电提醒也不会被保存。");
      if (cause == Cause::DiskFull)
        message += QStringLiteral("存储空间已满，请清理后重新打开应用。");
      else if (cause == Cause::WriteProtected)
        message += QStringLiteral("保存来电记录的文件夹是只读的。");
      if (!condition.setAsidePath.isEmpty())
        message += QStringLiteral("损坏的原文件已另存为“%1”。").arg(shownFileName(condition.setAsidePath));
      return StoreAlertText{QStringLiteral("无法打开来电记录"), message};
    }
  }
  return std::nullopt;
}

StoreAlertText storeFailureAlert(StoreOperation operation, const platform::ObjectStoreError& failure) {
  const Cause cause = failure.cause();
  if (operation == StoreOperation::Reading || cause == Cause::Damaged) {
    return {QStringLiteral("来电记录读取失败"),
            QStringLiteral("保存来电记录的文件已损坏，列表暂时无法完整显示，新的来电提醒也不会被保存。"
                           "重新打开应用时会检查记录文件，并找回能读出的记录。")};
  }
  StoreAlertText text = notWritable(cause);
  if (operation == StoreOperation::Deleting) text.title = QStringLiteral("删除失败");
  return text;
}
