#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/type_verdicts.h"
#include "tests/fixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// A judge that tells a file by its first byte and how many bytes it had.
std::shared_ptr<const TypeJudge> FirstByteJudge() {
  auto judge = std::make_shared<TypeJudge>();
  judge->count = 16;
  judge->key = 0x5eed;
  judge->judge = [](std::string_view, const unsigned char* bytes, size_t got) {
    return got == 0 ? 0u : bytes[0] * 100u + static_cast<uint32_t>(got);
  };
  return judge;
}

// Takes what arrives until nothing is outstanding, at most a watchdog's time.
std::map<uint32_t, uint32_t> AwaitAll() {
  std::map<uint32_t, uint32_t> types;
  std::vector<ArrivedType> arrived;
  QElapsedTimer waited;
  waited.start();
  while (TypeVerdictsOutstanding() > 0 && waited.elapsed() < 20000) {
    arrived.clear();
    TakeArrivedTypes(arrived);
    for (const ArrivedType& one : arrived) {
      EXPECT_TRUE(types.emplace(one.number, one.type).second) << one.number << " came twice";
    }
    QTest::qWait(2);
  }
  EXPECT_EQ(TypeVerdictsOutstanding(), 0u);
  return types;
}

TEST(TypeVerdicts, EachFileArrivesOnceAndWhatIsNoFileArrivesUnjudged) {
  TempFolder folder;
  folder.WriteFile("a.bin", "A long enough to fill the count");
  folder.WriteFile("b.bin", "Bee");
  folder.WriteFile("empty", "");
  folder.MakeFolder("sub");
  std::map<uint32_t, uint32_t> expected = {
      {0, 'A' * 100u + 16}, {1, 'B' * 100u + 3}, {2, 0}, {3, NoTypeVerdict}, {4, NoTypeVerdict}};
  StartTypeVerdicts(FirstByteJudge());
  AskTypeVerdict(folder.Dialogue() + "a.bin", 0, false);
  AskTypeVerdict(folder.Dialogue() + "b.bin", 1, true);
  AskTypeVerdict(folder.Dialogue() + "empty", 2, false);
  AskTypeVerdict(folder.Dialogue() + "sub", 3, false);
  AskTypeVerdict(folder.Dialogue() + "gone", 4, true);
#ifndef _WIN32
  // A FIFO is never opened, so that it can neither block nor be set off.
  ASSERT_EQ(mkfifo(folder.HostPath("pipe").c_str(), 0600), 0);
  AskTypeVerdict(folder.Dialogue() + "pipe", 5, false);
  expected[5] = NoTypeVerdict;
#endif
  EXPECT_EQ(AwaitAll(), expected);
  StartTypeVerdicts(nullptr);
}

// A new folder's verdicts start afresh: what the one before asked never
// arrives, queued or not.
TEST(TypeVerdicts, ANewFolderDropsWhatTheOneBeforeAsked) {
  TempFolder folder;
  for (int file = 0; file < 200; ++file)
    folder.WriteFile("f" + std::to_string(file),
                     std::string(1, static_cast<char>('a' + file % 26)));
  StartTypeVerdicts(FirstByteJudge());
  for (uint32_t file = 0; file < 200; ++file)
    AskTypeVerdict(folder.Dialogue() + "f" + std::to_string(file), file, false);
  std::vector<ArrivedType> arrived;
  TakeArrivedTypes(arrived);
  StartTypeVerdicts(FirstByteJudge());
  EXPECT_EQ(TypeVerdictsOutstanding(), 0u);
  AskTypeVerdict(folder.Dialogue() + "f1", 1000, true);
  EXPECT_EQ(AwaitAll(), (std::map<uint32_t, uint32_t>{{1000, 'b' * 100u + 1}}));
  StartTypeVerdicts(nullptr);
}

}  // namespace
