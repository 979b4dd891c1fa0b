/*
 * Gathers the files asked about into runs, has the reader's threads judge them, and gives the
 * verdicts back when the caller polls. AskTypeVerdict only queues; TakeArrivedTypes collects the
 * runs whose entries are all settled and then sends new ones, so no run starts unless it keeps
 * being called. The threads report through a locked list of settled runs, while the queues and
 * counts belong to the calling thread and take no lock. StartTypeVerdicts replaces all of that
 * state.
 */
#include "platform/files/type_verdicts.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/files/kept_heads.h"
#include "platform/files/read_ahead.h"

namespace {

// A run of the rows in view is about a screenful, and goes before every run
// queued; the rest go in longer runs.
constexpr size_t SoonRunEntries = 32;
constexpr size_t LaterRunEntries = 1024;
// Runs out at once, at most: some 40,000 files a second at the forms' timer
// on as many threads, which leaves the machine's other cores to the dialogue
// and to a listing asked for meanwhile (which drops what is queued).
constexpr int MostRunsOut = 4;
// The kept types are named by their whole host paths under this key.
constexpr const char* KeptKey = "types";
// Marks an entry not settled yet. It lies just below NoTypeVerdict, so that the one test type >=
// Pending in Judged turns away both reserved values.
constexpr uint32_t Pending = NoTypeVerdict - 1;

class TypeRun;

struct SettledRuns {
  std::mutex lock;
  std::vector<std::shared_ptr<TypeRun>> runs;
};

std::string_view NameOfPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
}

// Names, numbers and types run in parallel, one index per file. Every Add comes before Seal, and
// Seal before the run is queued: the threads then read the names without a lock, and only the
// atomic types and the count still change.
class TypeRun : public LookUpRun, public std::enable_shared_from_this<TypeRun> {
 public:
  TypeRun(std::shared_ptr<const TypeJudge> judge, std::shared_ptr<const std::atomic<bool>> dropped,
          std::weak_ptr<SettledRuns> settled)
      : judge_(std::move(judge)), dropped_(std::move(dropped)), settled_(std::move(settled)) {}
  void Add(std::string name, uint32_t number) {
    names_.push_back(std::move(name));
    numbers_.push_back(number);
  }
  void Seal() {
    types_ = std::make_unique<std::atomic<uint32_t>[]>(names_.size());
    for (size_t index = 0; index < names_.size(); ++index) types_[index].store(Pending);
  }

  size_t Count() const override { return names_.size(); }
  std::string_view NameAt(size_t index) const override { return names_[index]; }
  void LookUp(const EntryReader& folder, size_t index) override {
    Settle(index, dropped_->load() ? NoTypeVerdict : Judged(folder, names_[index]));
  }
  void NotAnswered(size_t index) override { Settle(index, NoTypeVerdict); }

  void HandOver(std::vector<ArrivedType>& arrived) const {
    for (size_t index = 0; index < names_.size(); ++index)
      arrived.push_back(ArrivedType{numbers_[index], types_[index].load()});
  }

 private:
  uint32_t Judged(const EntryReader& folder, const std::string& name) const {
    uint32_t type = NoTypeVerdict;
    FileIdentity identity;
    if (ServeKeptType(KeptKey, name, judge_->key, folder, type, identity)) return type;
    intptr_t handle = 0;
    if (folder.Open(name, true, identity, handle).outcome != HeadOutcome::Read)
      return NoTypeVerdict;
    std::vector<unsigned char> bytes(judge_->count);
    const size_t got = folder.Read(handle, bytes.data(), bytes.size());
    folder.Close(handle);
    type = judge_->judge(NameOfPath(name), bytes.data(), got);
    if (type >= Pending) return NoTypeVerdict;
    // The identity is the one Open gave before the bytes were read. A file without a verdict is
    // not kept, so it is tried afresh when next asked about.
    KeepType(KeptKey, name, judge_->key, identity, type);
    return type;
  }

  // The first to settle an entry writes it, as a thread left behind may
  // answer after the run gave up on it.
  void Settle(size_t index, uint32_t type) {
    uint32_t expected = Pending;
    if (!types_[index].compare_exchange_strong(expected, type)) return;
    // With three entries, the thread whose fetch_add returns 2 has settled the last one and hands
    // in the run; as an entry is counted once, so is the run.
    if (settledCount_.fetch_add(1) + 1 != names_.size()) return;
    // The pointer is weak, so a run that outlives its folder finds no list and its verdicts
    // vanish.
    if (const std::shared_ptr<SettledRuns> settled = settled_.lock()) {
      std::lock_guard<std::mutex> hold(settled->lock);
      settled->runs.push_back(shared_from_this());
    }
  }

  std::shared_ptr<const TypeJudge> judge_;
  std::shared_ptr<const std::atomic<bool>> dropped_;
  std::weak_ptr<SettledRuns> settled_;
  std::vector<std::string> names_;
  std::vector<uint32_t> numbers_;
  std::unique_ptr<std::atomic<uint32_t>[]> types_;
  std::atomic<size_t> settledCount_{0};
};

struct Asked {
  std::string name;
  uint32_t number;
};

struct Verdicts {
  std::shared_ptr<const TypeJudge> judge;
  std::shared_ptr<std::atomic<bool>> dropped = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<SettledRuns> settled = std::make_shared<SettledRuns>();
  std::unique_ptr<ReaderLookUps> lookUps;
  std::deque<Asked> soon, later;
  std::vector<ArrivedType> atOnce;
  int runsOut = 0;
  size_t outstanding = 0;
};

Verdicts& Current() {
  static Verdicts* const verdicts = new Verdicts;
  return *verdicts;
}

const std::shared_ptr<const EntryReader>& Reader() {
  static const std::shared_ptr<const EntryReader> reader = WholePathReader();
  return reader;
}

void SendRun(Verdicts& verdicts, std::deque<Asked>& from, size_t most, bool first) {
  auto run = std::make_shared<TypeRun>(verdicts.judge, verdicts.dropped, verdicts.settled);
  for (size_t taken = 0; taken < most && !from.empty(); ++taken) {
    run->Add(std::move(from.front().name), from.front().number);
    from.pop_front();
  }
  run->Seal();
  if (verdicts.lookUps == nullptr)
    verdicts.lookUps = std::make_unique<ReaderLookUps>(Reader(), KeptKey);
  verdicts.lookUps->Queue(std::move(run), first);
  ++verdicts.runsOut;
}

// Rows in view go out however many runs are out, but they count towards the limit: with none out
// before, 70 of them make runs of 32, 32 and 6, which leaves room for one later run.
void SendRuns(Verdicts& verdicts) {
  while (!verdicts.soon.empty()) SendRun(verdicts, verdicts.soon, SoonRunEntries, true);
  while (verdicts.runsOut < MostRunsOut && !verdicts.later.empty())
    SendRun(verdicts, verdicts.later, LaterRunEntries, false);
}

}  // namespace

void StartTypeVerdicts(std::shared_ptr<const TypeJudge> judge) {
  Verdicts& verdicts = Current();
  // Set before the assignment below puts a fresh flag in its place: the old runs keep the old flag
  // and settle their remaining entries unread.
  verdicts.dropped->store(true);
  verdicts = Verdicts{};
  verdicts.judge = std::move(judge);
}

void AskTypeVerdict(const std::string& path, uint32_t number, bool soon) {
  Verdicts& verdicts = Current();
  ++verdicts.outstanding;
  std::string name;
  if (verdicts.judge == nullptr || Reader() == nullptr || !WholePathName(path, name)) {
    // Even a file that cannot be judged arrives through TakeArrivedTypes, which lowers outstanding
    // by what it appended.
    verdicts.atOnce.push_back(ArrivedType{number, NoTypeVerdict});
    return;
  }
  (soon ? verdicts.soon : verdicts.later).push_back(Asked{std::move(name), number});
}

void TakeArrivedTypes(std::vector<ArrivedType>& arrived) {
  Verdicts& verdicts = Current();
  // Done before the lock is taken: giving up on a look-up may settle a run's last entry on this
  // thread, and Settle takes the same lock.
  if (verdicts.lookUps != nullptr) verdicts.lookUps->Tend();
  std::vector<std::shared_ptr<TypeRun>> runs;
  {
    std::lock_guard<std::mutex> hold(verdicts.settled->lock);
    runs.swap(verdicts.settled->runs);
  }
  const size_t before = arrived.size();
  arrived.insert(arrived.end(), verdicts.atOnce.begin(), verdicts.atOnce.end());
  verdicts.atOnce.clear();
  for (const std::shared_ptr<TypeRun>& run : runs) {
    run->HandOver(arrived);
    --verdicts.runsOut;
  }
  verdicts.outstanding -= arrived.size() - before;
  SendRuns(verdicts);
  // After SendRuns, no run out means that both queues are empty too; the next SendRun makes the
  // look-ups anew.
  if (verdicts.runsOut == 0) verdicts.lookUps.reset();
}

size_t TypeVerdictsOutstanding() { return Current().outstanding; }
