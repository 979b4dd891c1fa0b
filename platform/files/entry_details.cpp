#include "platform/files/entry_details.h"

#include <atomic>
#include <climits>
#include <iterator>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/details_session.h"
#include "platform/files/discard_apart.h"
#include "platform/files/read_ahead.h"

namespace {

// Entries looked up in one run: enough that handing runs to the threads
// costs little beside the look-ups, few enough that the threads share them.
constexpr size_t RunEntries = 256;

// What a slot's time holds until its look-up has ended, while the thread
// that ended it writes it, and when the host could not tell.
constexpr int64_t Pending = INT64_MIN;
constexpr int64_t Writing = INT64_MIN + 1;
constexpr int64_t NotKnown = INT64_MIN + 2;

// One entry's details, written once by whichever thread settles it first.
struct DetailsSlot {
  uint64_t size = 0;
  std::atomic<int64_t> modified{Pending};
};

class DetailsRun;

// The runs whose every entry has settled, for the dialogue to take.
struct SettledRuns {
  std::mutex lock;
  std::vector<std::shared_ptr<DetailsRun>> runs;
};

class DetailsRun : public LookUpRun, public std::enable_shared_from_this<DetailsRun> {
 public:
  DetailsRun(DetailsPlace place, std::weak_ptr<SettledRuns> settled)
      : place_(place), settled_(std::move(settled)) {
    starts_.reserve(RunEntries + 1);
    starts_.push_back(0);
    numbers_.reserve(RunEntries);
  }
  void Add(std::string_view name, int32_t number) {
    names_.append(name);
    starts_.push_back(static_cast<uint32_t>(names_.size()));
    numbers_.push_back(number);
  }
  // Before the run goes to the threads, which then only write its slots.
  void Seal() { slots_ = std::make_unique<DetailsSlot[]>(numbers_.size()); }
  bool Full() const { return numbers_.size() == RunEntries; }
  DetailsPlace Place() const { return place_; }

  size_t Count() const override { return numbers_.size(); }
  std::string_view NameAt(size_t index) const override {
    return std::string_view(names_).substr(starts_[index], starts_[index + 1] - starts_[index]);
  }
  void LookUp(const EntryReader& folder, size_t index) override {
    EntryDetails details;
    if (!folder.Details(std::string(NameAt(index)), details)) details = EntryDetails{};
    Settle(index, details);
  }
  void NotAnswered(size_t index) override { Settle(index, EntryDetails{}); }

  // Once every entry has settled.
  void HandOver(std::vector<ArrivedDetails>& arrived) const {
    for (size_t index = 0; index < numbers_.size(); ++index) {
      const int64_t modified = slots_[index].modified.load(std::memory_order_acquire);
      ArrivedDetails& one = arrived.emplace_back();
      one.number = numbers_[index];
      if (modified != NotKnown) one.details = EntryDetails{true, slots_[index].size, modified};
    }
  }

 private:
  // The first to settle an entry writes it: a thread left behind that answers
  // after all finds it settled as not answered.
  void Settle(size_t index, const EntryDetails& details) {
    DetailsSlot& slot = slots_[index];
    int64_t expected = Pending;
    if (!slot.modified.compare_exchange_strong(expected, Writing)) return;
    slot.size = details.size;
    const bool told = details.known && details.modifiedNanoseconds > NotKnown;
    slot.modified.store(told ? details.modifiedNanoseconds : NotKnown, std::memory_order_release);
    if (settledCount_.fetch_add(1) + 1 != numbers_.size()) return;
    if (const std::shared_ptr<SettledRuns> settled = settled_.lock()) {
      std::lock_guard<std::mutex> hold(settled->lock);
      settled->runs.push_back(shared_from_this());
    }
  }

  DetailsPlace place_;
  std::weak_ptr<SettledRuns> settled_;
  // The names end to end, so that asking for an entry costs no allocation.
  std::string names_;
  std::vector<uint32_t> starts_;
  std::vector<int32_t> numbers_;
  std::unique_ptr<DetailsSlot[]> slots_;
  std::atomic<size_t> settledCount_{0};
};

// One place's reader and its runs.
struct DetailsSource {
  std::shared_ptr<const EntryReader> reader;
  std::string folderKey;
  std::unique_ptr<ReaderLookUps> lookUps;
  std::shared_ptr<DetailsRun> filling;
  // Runs of the listing's own folder filled while it lists: the reader's
  // threads serve the listing first, so these go to them at its end.
  std::vector<std::shared_ptr<DetailsRun>> held;
  int runsOut = 0;  // sent and not yet handed over
};

struct DetailsOfListing {
  int32_t asked = 0;
  int32_t handedOver = 0;
  std::vector<ArrivedDetails> knownAtOnce;
  std::shared_ptr<SettledRuns> settled = std::make_shared<SettledRuns>();
  DetailsSource sources[2];
};

DetailsOfListing listed;

DetailsSource& SourceOf(DetailsPlace place) {
  return listed.sources[place == DetailsPlace::Listed ? 0 : 1];
}

void Send(DetailsSource& source) {
  if (source.filling != nullptr) source.held.push_back(std::move(source.filling));
  source.filling.reset();
  if (source.held.empty()) return;
  if (source.lookUps == nullptr)
    source.lookUps = std::make_unique<ReaderLookUps>(source.reader, source.folderKey);
  std::vector<std::shared_ptr<LookUpRun>> runs;
  runs.reserve(source.held.size());
  for (std::shared_ptr<DetailsRun>& run : source.held) {
    run->Seal();
    runs.push_back(std::move(run));
  }
  source.held.clear();
  source.runsOut += static_cast<int>(runs.size());
  source.lookUps->Queue(std::move(runs));
}

// A place with nothing out lets the reader's threads go.
void HandOverSettled(std::vector<ArrivedDetails>& arrived, size_t most) {
  std::vector<std::shared_ptr<DetailsRun>> runs;
  {
    std::lock_guard<std::mutex> hold(listed.settled->lock);
    std::vector<std::shared_ptr<DetailsRun>>& settled = listed.settled->runs;
    size_t taken = 0;
    for (size_t count = arrived.size(); taken < settled.size() && count < most; ++taken)
      count += settled[taken]->Count();
    runs.assign(std::make_move_iterator(settled.begin()),
                std::make_move_iterator(settled.begin() + static_cast<ptrdiff_t>(taken)));
    settled.erase(settled.begin(), settled.begin() + static_cast<ptrdiff_t>(taken));
  }
  for (const std::shared_ptr<DetailsRun>& run : runs) {
    run->HandOver(arrived);
    listed.handedOver += static_cast<int32_t>(run->Count());
    DetailsSource& source = SourceOf(run->Place());
    if (--source.runsOut == 0) source.lookUps.reset();
  }
}

}  // namespace

// The last listing's runs are many small blocks: they are freed on a thread of
// their own, while what they still have queued is dropped at once.
void StartDetails() {
  for (DetailsSource& source : listed.sources) source.lookUps.reset();
  DiscardApart(std::make_unique<DetailsOfListing>(std::exchange(listed, DetailsOfListing{})));
}

int32_t DetailsKnownAtOnce(const EntryDetails& details, DetailsNow* now) {
  if (now != nullptr) {
    *now = DetailsNow{true, details};
    ++listed.handedOver;
  } else {
    listed.knownAtOnce.push_back(ArrivedDetails{listed.asked, details});
  }
  return listed.asked++;
}

bool HasDetailsReader(DetailsPlace place) { return SourceOf(place).reader != nullptr; }

void SetDetailsReader(DetailsPlace place, std::shared_ptr<const EntryReader> reader,
                      std::string folderKey) {
  DetailsSource& source = SourceOf(place);
  source.reader = std::move(reader);
  source.folderKey = std::move(folderKey);
}

int32_t LookUpDetails(DetailsPlace place, std::string_view name) {
  DetailsSource& source = SourceOf(place);
  if (source.filling == nullptr)
    source.filling = std::make_shared<DetailsRun>(place, listed.settled);
  source.filling->Add(name, listed.asked);
  if (source.filling->Full()) {
    if (place == DetailsPlace::Listed) {
      source.held.push_back(std::move(source.filling));
      source.filling.reset();
    } else {
      Send(source);
    }
  }
  return listed.asked++;
}

void SendDetailsAsked() {
  for (DetailsSource& source : listed.sources) Send(source);
}

void TakeArrivedDetails(std::vector<ArrivedDetails>& arrived, size_t most) {
  SendDetailsAsked();
  for (DetailsSource& source : listed.sources) {
    if (source.lookUps != nullptr) source.lookUps->Tend();
  }
  arrived.insert(arrived.end(), listed.knownAtOnce.begin(), listed.knownAtOnce.end());
  listed.handedOver += static_cast<int32_t>(listed.knownAtOnce.size());
  std::vector<ArrivedDetails>().swap(listed.knownAtOnce);
  HandOverSettled(arrived, most);
}

int32_t DetailsOutstanding() { return listed.asked - listed.handedOver; }
