#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/disk_sweep.h"
#include "platform/files/read_ahead.h"

// The one open listing of a folder, over the host's enumeration of it. It
// remembers the entry it returned last, and once the caller reads that
// entry's first bytes it enumerates the entries after it ahead and reads
// theirs on the reader's threads. Host-independent.

// The folder of a listing's pattern, its path followed by "*.*"; raises
// PlatformError for any other pattern.
std::string FolderOfPattern(const std::string& pattern);

// The host's part of a listing: its enumeration of one folder and how its
// entries are read. An entry's name is the one the host's EntryReader opens it
// by; its type is the host's own bits, kept for the host.
class FolderEnumeration {
 public:
  virtual ~FolderEnumeration() = default;
  // The next entry the listing hands on (the host leaves out those the mask
  // or the dialogue's paths refuse), into name, whose storage is reused; false
  // at the end, where the host keeps any error it met.
  virtual bool Next(std::string& name, uint32_t& type) = 0;
  // Where the entry Next returned last lies on the device, as far as the host
  // tells: files read in this order come from the device together. 0 when
  // the host gives no order.
  virtual uint64_t LastDiskOrder() const { return 0; }
  // Whether an entry of this type may be a file whose first bytes are read.
  virtual bool MayBeRead(uint32_t type) const = 0;
  // Whether the read of an entry of this type must make sure it is a regular
  // file before opening it.
  virtual bool ChecksTypeFirst(uint32_t type) const = 0;
  // The details of the entry Next returned last, when the enumeration told
  // them or looked the entry up meanwhile.
  virtual bool LastDetails(EntryDetails&) const { return false; }
  // The dialogue text of a name, into text; false when the name is its own.
  virtual bool DialogueTextOf(const std::string& name, std::string& text) const = 0;
  // The reader of the folder's entries, asked for once, when the caller first
  // reads one; it may raise PlatformError.
  virtual std::shared_ptr<const EntryReader> Reader() = 0;
  // The name of the folder for the results kept between listings.
  virtual std::string FolderKey() const = 0;
  // The entries after those Next has returned that may be read, with their
  // places on the device, when the host holds them all already; none when it
  // would have to enumerate them first.
  virtual std::unique_ptr<SweepEntries> RestToSweep() const { return nullptr; }
};

// An entry enumerated ahead of the caller, with the read of its first bytes,
// which holds its name; an entry not read holds its name itself.
struct AheadEntry {
  std::string name;
  uint32_t type = 0;
  std::shared_ptr<HeadJob> read;
  EntryDetails details;
};

class FolderListing {
 public:
  // Starts over the enumeration, which stays the host's; folderText is the
  // folder's dialogue path as given, ending with its backslash unless empty.
  void Open(const std::string& folderText, FolderEnumeration& enumeration);
  void Close();
  bool IsOpen() const { return enumeration_ != nullptr; }
  const std::string& FolderText() const { return folderText_; }

  // The dialogue text of the next entry into text; false at the end.
  bool Next(std::string& text);

  // Whether path names the entry that the listing returned last.
  bool IsLastListedEntry(const std::string& path) const;
  // The host's name and type of the entry returned last.
  const std::string& LastName() const { return lastName_; }
  uint32_t LastType() const { return lastType_; }
  // The first bytes of the entry returned last, read ahead.
  HeadResult ReadLast(size_t count, std::vector<unsigned char>& bytes);
  // The same for the judge, with its verdict; the reads ahead are judged as
  // they end, and bytes come only when the verdict asks the caller.
  HeadResult JudgeLast(const std::shared_ptr<const HeadJudge>& judge,
                       std::vector<unsigned char>& bytes, HeadVerdict& verdict);
  // The details of the entry returned last, when the listing knows them: the
  // enumeration told them, or a read of it opened the file.
  bool LastDetails(EntryDetails& details) const;
  // The reader of the folder's entries, made when first asked for; it may
  // raise PlatformError.
  std::shared_ptr<const EntryReader> Reader();
  std::string FolderKey() const { return enumeration_->FolderKey(); }

 private:
  const std::string& LastText() const { return lastIsOwnText_ ? lastName_ : lastText_; }
  void Remember();
  void FillAhead();
  void TakeAheadEntry();
  void StartReading(size_t count, std::shared_ptr<const HeadJudge> judge);
  void SweepIfLarge();
  HeadResult AwaitLast(std::vector<unsigned char>& bytes, HeadVerdict& verdict);

  FolderEnumeration* enumeration_ = nullptr;
  std::string folderText_;
  std::string lastName_;
  std::string lastText_;  // kept only when it differs from the name
  bool lastIsOwnText_ = true;
  uint32_t lastType_ = 0;
  EntryDetails lastDetails_;
  std::unique_ptr<ReadAhead> reader_;
  std::shared_ptr<const EntryReader> folderReader_;
  std::deque<AheadEntry> ahead_;
  bool aheadEnded_ = false;
  std::shared_ptr<HeadJob> lastRead_;
  std::shared_ptr<HeadJob> lastAwaited_;  // the read of the entry returned last, once awaited
  std::unique_ptr<DiskSweep> sweep_;
  bool sweepTried_ = false;
};
