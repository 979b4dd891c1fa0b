#include "platform/files/folder_listing.h"

#include "platform/errors.h"
#include "platform/files/details_session.h"

namespace {

// How many entries a listing that reads its files runs ahead of its caller;
// once its files come from the device, many more, so that the reads asked for
// together, which then go in the device's order, lie close together there
// (on a virtual disk, 100,000 small files read in the order of their inodes
// took half as long sorted all at once as sorted 8,192 at a time).
constexpr size_t ReadAheadEntries = 8192;
constexpr size_t ColdReadAheadEntries = 131072;

}  // namespace

// Keeps the folder's final separator: "C:\data\*.*" gives "C:\data\", and "*.*" alone gives empty
// text.
std::string FolderOfPattern(const std::string& pattern) {
  const std::string wildcard = "*.*";
  if (pattern.size() < wildcard.size() ||
      pattern.compare(pattern.size() - wildcard.size(), wildcard.size(), wildcard) != 0)
    throw PlatformError("Unsupported listing pattern '" + pattern + "'");
  return pattern.substr(0, pattern.size() - wildcard.size());
}

void FolderListing::Open(const std::string& folderText, FolderEnumeration& enumeration) {
  Close();
  folderText_ = folderText;
  enumeration_ = &enumeration;
}

void FolderListing::Close() {
  sweep_.reset();
  sweepTried_ = false;
  ahead_.clear();
  lastRead_.reset();
  lastAwaited_.reset();
  reader_.reset();
  folderReader_.reset();
  aheadEnded_ = false;
  enumeration_ = nullptr;
  lastName_.clear();
  lastText_.clear();
  lastIsOwnText_ = true;
  lastDetails_ = EntryDetails{};
}

bool FolderListing::Next(std::string& text) {
  if (enumeration_ == nullptr) return false;
  lastAwaited_.reset();
  if (reader_ != nullptr) {
    lastRead_.reset();
    FillAhead();
    if (ahead_.empty()) return false;
    TakeAheadEntry();
  } else if (!enumeration_->Next(lastName_, lastType_)) {
    return false;
  } else {
    lastDetails_ = EntryDetails{};
    enumeration_->LastDetails(lastDetails_);
  }
  Remember();
  text.assign(LastText());
  return true;
}

void FolderListing::Remember() {
  lastIsOwnText_ = !enumeration_->DialogueTextOf(lastName_, lastText_);
}

// Compares bytes exactly: folder "C:\a\" and text "b.txt" match only the 10-byte path
// "C:\a\b.txt".
bool FolderListing::IsLastListedEntry(const std::string& path) const {
  if (enumeration_ == nullptr || lastName_.empty()) return false;
  const std::string& text = LastText();
  const size_t folderLength = folderText_.size();
  return path.size() == folderLength + text.size() &&
         path.compare(folderLength, std::string::npos, text) == 0 &&
         path.compare(0, folderLength, folderText_) == 0;
}

// Enumerates entries ahead of the caller and starts the reads of their first
// bytes, a batch at a time.
void FolderListing::FillAhead() {
  const bool cold = reader_->IsCold();
  if (cold) SweepIfLarge();
  const size_t window = cold ? ColdReadAheadEntries : ReadAheadEntries;
  if (aheadEnded_ || ahead_.size() > window / 2) return;
  std::string name;
  uint32_t type = 0;
  while (ahead_.size() < window) {
    if (!enumeration_->Next(name, type)) {
      aheadEnded_ = true;
      break;
    }
    AheadEntry& ahead = ahead_.emplace_back();
    ahead.type = type;
    enumeration_->LastDetails(ahead.details);
    if (enumeration_->MayBeRead(type)) {
      ahead.read = reader_->Queue(std::move(name), enumeration_->ChecksTypeFirst(type),
                                  enumeration_->LastDiskOrder());
    } else {
      ahead.name = std::move(name);
    }
  }
  reader_->Start();
}

// A cold folder larger than the window has the rest of its files fetched in
// the device's order all at once.
void FolderListing::SweepIfLarge() {
  if (sweepTried_) return;
  sweepTried_ = true;
  std::unique_ptr<SweepEntries> rest = enumeration_->RestToSweep();
  if (rest == nullptr || rest->entries.size() <= ColdReadAheadEntries) return;
  sweep_ = std::make_unique<DiskSweep>(folderReader_, std::move(rest), reader_->Count(),
                                       ColdReaderThreadTarget());
  reader_->NoteSweep();
}

void FolderListing::TakeAheadEntry() {
  AheadEntry& next = ahead_.front();
  if (next.read != nullptr) {
    lastName_.assign(ReadAhead::NameOf(*next.read));
  } else {
    lastName_.swap(next.name);
  }
  lastType_ = next.type;
  lastDetails_ = next.details;
  lastRead_ = std::move(next.read);
  ahead_.pop_front();
}

// The file's figures as its read found them, should it change afterwards.
bool FolderListing::LastDetails(EntryDetails& details) const {
  if (enumeration_ == nullptr) return false;
  FileIdentity identity;
  if (lastDetails_.known) {
    details = lastDetails_;
  } else if (lastAwaited_ != nullptr && IdentityOfRead(*lastAwaited_, identity)) {
    details = DetailsOfFile(identity);
  } else {
    return false;
  }
  return true;
}

std::shared_ptr<const EntryReader> FolderListing::Reader() {
  if (folderReader_ == nullptr) folderReader_ = enumeration_->Reader();
  return folderReader_;
}

void FolderListing::StartReading(size_t count, std::shared_ptr<const HeadJudge> judge) {
  reader_ =
      std::make_unique<ReadAhead>(Reader(), enumeration_->FolderKey(), count, std::move(judge));
}

HeadResult FolderListing::AwaitLast(std::vector<unsigned char>& bytes, HeadVerdict& verdict) {
  if (lastRead_ == nullptr)
    lastRead_ = reader_->Queue(lastName_, enumeration_->ChecksTypeFirst(lastType_));
  lastAwaited_ = std::move(lastRead_);
  return reader_->Await(lastAwaited_, bytes, verdict);
}

HeadResult FolderListing::ReadLast(size_t count, std::vector<unsigned char>& bytes) {
  if (reader_ == nullptr) StartReading(count, nullptr);
  // Reads for another count, or judged ones, which hold no bytes, are of no use here.
  if (reader_->Count() != count || reader_->Judge() != nullptr)
    return ReadHeadOnce(folderReader_, lastName_, count, bytes);
  HeadVerdict verdict = HeadVerdict::AsksCaller;
  return AwaitLast(bytes, verdict);
}

HeadResult FolderListing::JudgeLast(const std::shared_ptr<const HeadJudge>& judge,
                                    std::vector<unsigned char>& bytes, HeadVerdict& verdict) {
  if (reader_ == nullptr) StartReading(judge->count, judge);
  const HeadJudge* reading = reader_->Judge();
  if (reading == nullptr || reading->key != judge->key || reader_->Count() != judge->count) {
    verdict = HeadVerdict::AsksCaller;
    return ReadHeadOnce(folderReader_, lastName_, judge->count, bytes);
  }
  return AwaitLast(bytes, verdict);
}
