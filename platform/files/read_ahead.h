#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/entry_reader.h"
#include "platform/files/head_judge.h"

// Reads the first bytes of a listing's files ahead of the listing, on a
// bounded pool of threads, and hands each result over when the listing asks
// for it. Host-independent: the host's layer supplies the I/O of one entry.

// A read that has not answered within this bound counts as one that failed.
constexpr std::chrono::milliseconds HeadReadBound{2000};

struct HeadJob;
struct JobBlock;
struct ListingReads;

// The reads of one listing. Entries are queued in listing order and awaited
// one by one; what is still queued when it ends is dropped.
class ReadAhead {
 public:
  // Reads whose jobs are made together, in one allocation.
  static constexpr size_t JobBlockSize = 256;

  // folderKey names the folder for the results kept between listings. With
  // a judge, count is the judge's, and each file read is judged on the thread
  // that read it.
  ReadAhead(std::shared_ptr<const EntryReader> folder, std::string folderKey, size_t count,
            std::shared_ptr<const HeadJudge> judge = nullptr);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  size_t Count() const;
  const HeadJudge* Judge() const;
  // Asks for the read of one entry's first bytes; the reads asked for are
  // handed to the threads together, at the latest by the next Start or Await.
  // diskOrder tells where the file lies on the device (0 when unknown): once
  // the listing is cold, the reads asked for together go in this order.
  std::shared_ptr<HeadJob> Queue(std::string name, bool checkTypeFirst, uint64_t diskOrder = 0);
  // The name a read was asked for.
  static const std::string& NameOf(const HeadJob& job);
  void Start();
  // Whether the listing's files come from the device rather than the host's
  // cache, so that it pays to ask for many reads at once.
  bool IsCold() const;
  // A sweep fetches the listing's files meanwhile, on threads of its own.
  void NoteSweep();
  // The result of a queued read, waiting at most the bound after it began.
  HeadResult Await(const std::shared_ptr<HeadJob>& job, std::vector<unsigned char>& bytes);
  // The same with the judge's verdict: when it decided, bytes are left empty.
  HeadResult Await(const std::shared_ptr<HeadJob>& job, std::vector<unsigned char>& bytes,
                   HeadVerdict& verdict);

 private:
  std::shared_ptr<ListingReads> reads_;
  bool sorted_ = false;
  std::vector<std::shared_ptr<HeadJob>> unstarted_;
  std::shared_ptr<JobBlock> block_;
  size_t blockUsed_ = JobBlockSize;
};

// Look-ups of entries made by the caller, run on the reader's threads one
// after another: each is one host call within HeadReadBound. While one is
// slow the rest of the run goes on on other threads; one that has not
// answered within the bound is given up on, on whichever thread finds it
// overdue, its thread is left behind as a read's is, and no later look-up of
// that entry joins it.
class LookUpRun {
 public:
  virtual ~LookUpRun() = default;
  virtual size_t Count() const = 0;
  // The entry's name, as the folder's reader takes it.
  virtual std::string_view NameAt(size_t index) const = 0;
  virtual void LookUp(const EntryReader& folder, size_t index) = 0;
  // The look-up did not answer, or was never made.
  virtual void NotAnswered(size_t index) = 0;
};

// The look-up runs of one folder. What is still queued when it ends is
// dropped, unanswered; runs under way end on their own, unwaited for.
class ReaderLookUps {
 public:
  ReaderLookUps(std::shared_ptr<const EntryReader> folder, std::string folderKey);
  ~ReaderLookUps();
  ReaderLookUps(const ReaderLookUps&) = delete;
  ReaderLookUps& operator=(const ReaderLookUps&) = delete;

  // Hands the runs to the threads at once; first: before every run and read
  // queued.
  void Queue(std::shared_ptr<LookUpRun> run, bool first = false);
  void Queue(std::vector<std::shared_ptr<LookUpRun>> runs, bool first = false);
  // Gives up on look-ups overdue, starts the threads that queued runs lack,
  // and gives up on runs that no thread can take: the caller's poll.
  void Tend();

 private:
  std::shared_ptr<ListingReads> reads_;
};

// The identity of the file a read opened, or an earlier read's served, when
// the read got that far.
bool IdentityOfRead(HeadJob& job, FileIdentity& identity);

// Reads one file outside any listing, on a reader thread, within the same bound.
HeadResult ReadHeadOnce(std::shared_ptr<const EntryReader> folder, const std::string& name,
                        size_t count, std::vector<unsigned char>& bytes);

// For tests: threads the pool runs now, and how many of them are left behind
// on reads that did not answer.
struct ReaderThreads {
  int running = 0;
  int stalled = 0;
};
ReaderThreads CountReaderThreads();
// The most threads the pool ever runs, those left behind included.
int ReaderThreadCap();
// The threads that read a cold listing's files.
int ColdReaderThreadTarget();
