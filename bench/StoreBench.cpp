// The record store at the size a heavy user reaches: 100,000 calls of one registered
// number. Measures the merge of one downloaded page (20 calls, half of them already
// stored, as a refresh delivers them) and the newest-first listing the records screen
// asks for; for comparison, the same 20 rows inserted with raw SQLite in one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include "records/NivoraCoerData.h"
#include "records/PersistentStoreStack.h"
#include "records/RecordList.h"
#include "support/StoredCalls.h"

namespace {

const QString kOwner = QStringLiteral("13912345678");
constexpr int kStoredCalls = 100000;
constexpr int kPageSize = 20;
// One caller among 500, one second after the call before.
constexpr int kSecondsApart = 1;

nlohmann::json page(int first) {
  nlohmann::json items = nlohmann::json::array();
  for (int n = first; n < first + kPageSize; ++n)
    items.push_back(
        {{"MainCall", bench::caller(n).toStdString()}, {"CallTime", bench::callTime(n, kSecondsApart).toStdString()}});
  return items;
}

// The whole series is stored once, for every benchmark of the program.
void fillStore() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  bench::fillStore(kOwner, kStoredCalls, kSecondsApart);
}

void BM_MergePageHalfStoredInto100kRecords(benchmark::State& state) {
  fillStore();
  // Each page overlaps the newest stored calls by half and brings ten new ones.
  int next = kStoredCalls;
  for (auto _ : state) {
    const nlohmann::json items = page(next - kPageSize / 2);
    benchmark::DoNotOptimize(NivoraCoerData::sharedCoerData().InsertMyRecord(items, kOwner));
    next += kPageSize / 2;
  }
  state.SetItemsProcessed(state.iterations() * kPageSize);
}
BENCHMARK(BM_MergePageHalfStoredInto100kRecords)->Unit(benchmark::kMillisecond);

void BM_List100kRecordsNewestFirst(benchmark::State& state) {
  fillStore();
  std::size_t listed = 0;
  for (auto _ : state) {
    const auto records = NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, kOwner,
                                                                                        RecordList::inserNum, false);
    listed = records ? records->size() : 0;
    benchmark::DoNotOptimize(listed);
  }
  state.counters["records"] = static_cast<double>(listed);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(listed));
}
BENCHMARK(BM_List100kRecordsNewestFirst)->Unit(benchmark::kMillisecond);

// The floor: 20 rows into a table of the same shape, size, indexes and journal settings,
// with one prepared statement in one transaction and no look-ups.
void BM_RawSqliteInsert20RowsInOneTransaction(benchmark::State& state) {
  const QString path = QDir(PersistentStoreStack::shared().applicationDocumentsDirectory()).filePath("raw.sqlite");
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE IF NOT EXISTS RecordList (_pk INTEGER PRIMARY KEY, mainCallKey TEXT, callTimeKey TEXT,"
               " inserNum TEXT, userPhoneNum TEXT, deleteAgo TEXT);"
               "CREATE INDEX IF NOT EXISTS lookUp ON RecordList (userPhoneNum, mainCallKey, inserNum);"
               "CREATE INDEX IF NOT EXISTS listing ON RecordList (userPhoneNum, deleteAgo, inserNum);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO RecordList (mainCallKey, callTimeKey, inserNum, userPhoneNum, deleteAgo) "
                     "VALUES (?1, ?2, ?3, ?4, 'YES')",
                     -1, &insert, nullptr);
  const QByteArray owner = kOwner.toUtf8();
  auto insertCall = [&](int n) {
    const QByteArray who = bench::caller(n).toUtf8();
    const QByteArray time = bench::callTime(n, kSecondsApart).toUtf8();
    const QByteArray digits = RecordList::sortKeyOf(QString::fromUtf8(time)).toUtf8();
    sqlite3_bind_text(insert, 1, who.constData(), static_cast<int>(who.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, time.constData(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, digits.constData(), static_cast<int>(digits.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, owner.constData(), static_cast<int>(owner.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  };
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int n = 0; n < kStoredCalls; ++n) insertCall(n);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

  int next = kStoredCalls;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int n = next; n < next + kPageSize; ++n) insertCall(n);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    next += kPageSize;
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kPageSize);
}
BENCHMARK(BM_RawSqliteInsert20RowsInOneTransaction)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The store lives in a temporary installation home on the same disk as the user's.
  QTemporaryDir home;
  qputenv("NIVORA_HOME", home.path().toLocal8Bit());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
