#!/usr/bin/env python3
"""Makes one small fault at a time in a copy of the tree, rebuilds, runs the
tests and prints which faults no test noticed. Run by hand, not by CI:

    python3 scripts/mutants.py [NAME_PART ...]

The copy and its build folder live in /tmp/seekpane-mutants, or in
SEEKPANE_MUTANTS_DIR, and are reused between runs, so rebuilds are
incremental. Arguments choose mutants by name.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORK = os.environ.get("SEEKPANE_MUTANTS_DIR", "/tmp/seekpane-mutants")
COPY = os.path.join(WORK, "tree")
BUILD = os.path.join(WORK, "build")
# Present while a fault may be built into the objects: a stopped run leaves it.
UNCLEAN = os.path.join(WORK, "unclean")
TEST_TIMEOUT = 120

# (name, file, exact original text, replacement, what the fault does)
MUTANTS = [
    ("pattern-one-query", "seekpane/content_pattern.cpp",
     "if (high == '?' && low == '?') continue;", "if (high == '?' || low == '?') continue;",
     "a pair with one '?' accepts any byte"),
    ("pattern-odd-length", "seekpane/content_pattern.cpp",
     "if (k + 1 >= pattern.size()) return false;", "if (k + 1 >= pattern.size()) return true;",
     "a pattern of odd length matches"),
    ("pattern-lower-case", "seekpane/content_pattern.cpp",
     "if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;",
     "if (digit >= 'a' && digit <= 'e') return digit - 'a' + 10;",
     "the letter f in lower case names no digit"),
    ("pattern-low-nibble", "seekpane/content_pattern.cpp",
     "HexValue(low) != (byte & 0x0F)", "HexValue(low) != (byte & 0x07)",
     "the low digit is compared with three bits only"),
    ("pattern-short-file", "seekpane/content_pattern.cpp",
     "if (k / 2 >= bytes.size()) return false;", "if (k / 2 >= bytes.size()) return true;",
     "pairs past the bytes read match"),
    ("extension-no-dot", "seekpane/listing.cpp",
     'EndsWith(name, "." + extension, LetterCase::Ignored)',
     "EndsWith(name, extension, LetterCase::Ignored)",
     "the extension test forgets the dot"),
    ("extension-exact-case", "seekpane/listing.cpp",
     'EndsWith(name, "." + extension, LetterCase::Ignored)',
     'EndsWith(name, "." + extension, LetterCase::Exact)',
     "the extension test minds letter case"),
    ("default-extension-empty", "seekpane/acceptance.cpp",
     "if (Len(extension) == 0 ||", "if (Len(extension) < 0 ||",
     "an empty default extension adds a lone dot"),
    ("default-extension-no-dot", "seekpane/acceptance.cpp",
     'EndsWith(path, "." + extension, LetterCase::Ignored)) return path;',
     "EndsWith(path, extension, LetterCase::Ignored)) return path;",
     "a name ending in the letters of the extension gets none"),
    ("default-extension-case", "seekpane/acceptance.cpp",
     'EndsWith(path, "." + extension, LetterCase::Ignored)) return path;',
     'EndsWith(path, "." + extension, LetterCase::Exact)) return path;',
     "SONG.WAV gets .wav added"),
    ("question-limit-41", "seekpane/acceptance.cpp",
     "constexpr int32_t LongestShownPath = 40;", "constexpr int32_t LongestShownPath = 41;",
     "a path of 41 characters is shown whole"),
    ("question-limit-strict", "seekpane/acceptance.cpp",
     "if (length <= LongestShownPath) return path;", "if (length < LongestShownPath) return path;",
     "a path of 40 characters is shortened"),
    ("question-tail-36", "seekpane/acceptance.cpp",
     "Rest(path, length - 37)", "Rest(path, length - 36)",
     "the shortened path keeps 37 characters, not 38"),
    ("percent-truncates", "seekpane/listing.cpp",
     "(int64_t{processed} * 200 + total) / (int64_t{total} * 2)",
     "(int64_t{processed} * 200) / (int64_t{total} * 2)",
     "the percentage is cut, not rounded"),
    ("percent-zero-total", "seekpane/listing.cpp",
     "return total == 0 ? 100 :", "return total == 0 ? 0 :",
     "a zero count shows 0% rather than complete"),
    ("key-f5", "seekpane/list_and_name.cpp",
     "constexpr int16_t KeyF5 = 116;", "constexpr int16_t KeyF5 = 117;",
     "F5 no longer lists again"),
    ("key-backspace", "seekpane/list_and_name.cpp",
     "constexpr int16_t KeyBackspace = 8;", "constexpr int16_t KeyBackspace = 46;",
     "Backspace no longer goes up"),
    ("key-alt-types", "seekpane/list_and_name.cpp",
     "if ((shift & (ShiftCtrl | ShiftAlt)) != 0", "if ((shift & ShiftCtrl) != 0",
     "Alt with a letter starts a name"),
    ("key-digit-9", "seekpane/list_and_name.cpp",
     "return keyCode >= '0' && keyCode <= '9';", "return keyCode >= '0' && keyCode < '9';",
     "the digit 9 types the shifted character"),
    ("fallback-one-level", "seekpane/navigation.cpp",
     "while (!parent.empty() && !NamesFolder(parent)) CutToParentFolder(parent);",
     "if (!parent.empty() && !NamesFolder(parent)) CutToParentFolder(parent);",
     "the fallback nests one change event per two missing levels"),
    ("fallback-no-backslash", "seekpane/navigation.cpp",
     "folder.resize(previous == std::string::npos ? 0 : previous + 1);",
     "folder.resize(previous == std::string::npos ? 0 : previous);",
     "the parent loses its final backslash"),
    ("mapping-lower-c", "platform/files/posix/path_mapping.cpp",
     "(text[0] == 'C' || text[0] == 'c')", "(text[0] == 'C' || text[0] == 'd')",
     "the drive c: in lower case is refused, d: taken"),
    ("mapping-drive-without-backslash", "platform/files/posix/path_mapping.cpp",
     "if (dialoguePath.size() > 2 && dialoguePath[2] != '\\\\') return false;",
     "if (dialoguePath.size() > 3 && dialoguePath[2] != '\\\\') return false;",
     "'C:x' maps to a host path"),
    ("mapping-escape-range", "platform/files/posix/path_mapping.cpp",
     "return codePoint >= 0xDC80 && codePoint <= 0xDCFF;",
     "return codePoint >= 0xDC00 && codePoint <= 0xDCFF;",
     "U+DC2F in a name becomes a '/' on the host"),
    ("mapping-backslash-name", "platform/files/posix/path_mapping.cpp",
     "if (hostPath.find('\\\\') != std::string::npos) return {};",
     "if (hostPath.find('\\\\') == 0) return {};",
     "a host name holding a backslash gets a dialogue path"),
    ("kept-entries-any-change", "platform/files/kept_entries.cpp",
     "if (kept == nullptr || !(kept->folder == folder) ||",
     "if (kept == nullptr ||",
     "a folder's kept entries serve after it changed"),
    ("kept-head-any-change", "platform/files/kept_heads.cpp",
     "if (!folder.Identify(name, now) || !(now == kept)) return false;",
     "if (!folder.Identify(name, now)) return false;",
     "a file's kept first bytes serve after it changed"),
    ("listed-link-type", "platform/files/posix/file_system.cpp",
     "if (listedType != DT_LNK && listedType != DT_UNKNOWN)",
     "if (listedType != DT_UNKNOWN)",
     "a listed link is taken for a file without looking where it leads"),
    ("stall-bound", "platform/files/read_ahead.cpp",
     "if (job == nullptr || Nanoseconds(now) < started + BoundNanoseconds) continue;",
     "if (job == nullptr || Nanoseconds(now) < started + 10 * BoundNanoseconds) continue;",
     "a read that does not answer is waited for ten times the bound"),
    ("call-bound", "platform/files/bounded_calls.cpp",
     "if (call->state != CallState::Running || now < call->startedAt + CallBound) continue;",
     "if (call->state != CallState::Running || now < call->startedAt + 10 * CallBound) continue;",
     "a call into the file system that does not answer is waited for ten times the bound"),
    ("call-stuck-place-forgotten", "platform/files/bounded_calls.cpp",
     "      pool.stuckPlaces.insert(call->place);\n", "",
     "a place that did not answer is asked again, each time for a whole bound"),
    ("call-stuck-place-alone", "platform/files/bounded_calls.cpp",
     "return path.size() == stuck.size() || IsSeparator(path[stuck.size()]) ||",
     "return path.size() == stuck.size() || false ||",
     "a path beneath a place that does not answer is asked all the same"),
    ("call-stuck-place-asked", "platform/files/bounded_calls.cpp",
     "if (IsStuckLocked(pool, call->place) || NoThreadCanTake(pool)) {",
     "if (NoThreadCanTake(pool)) {",
     "a call on a place known not to answer starts another thread there"),
    ("call-thread-cap", "platform/files/bounded_calls.cpp",
     "int ThreadCap() { return LiveThreadTarget() + StalledThreadCap; }",
     "int ThreadCap() { return LiveThreadTarget() + 100 * StalledThreadCap; }",
     "the threads left behind on calls are not capped"),
    ("lookups-above-not-started", "platform/files/posix/file_system.cpp",
     "if (folder == nullptr && !AnswersWithin(started.call, SlowLookUp)) StartLookUpsAbove(name);",
     "if (folder == nullptr && !AnswersWithin(started.call, SlowLookUp)) {}",
     "falling back from a dead path waits a bound for each folder above it"),
    ("untyped-look-up-unbounded", "platform/files/posix/file_system.cpp",
     'if (LookUpWithinBound(openFolder.opened, name, openFolder.hostFolder + "/" + name, false, found))',
     "if (fstatat(dirfd(openFolder.folder), name.c_str(), &found.info, 0) == 0)",
     "a listing of files looks up an entry listed without its type for as long as the mount waits"),
    ("entries-ahead-unbounded", "platform/files/entries_ahead.cpp",
     "if (!AwaitBoundedCall(call_)) {", "if (!AnswersWithin(call_, 10 * CallBound)) {",
     "a listing whose entries stop answering is waited for ten times the bound"),
    ("pick-start-before-fork", "host/pick_main.cpp",
     "if (!CheckStartPath(problem)) return Refuse(problem);",
     "if (!CheckStartPath(problem)) return Refuse(problem);\n  FillStartPath();",
     "the picker looks its start up before the fork, so its window's process has no call threads"),
    ("saved-folder-unbounded", "portal/saved_path.cpp",
     "IsReadableFolder(DialoguePathOf(text))", "std::filesystem::is_directory(path)",
     "the portal asks whether Save gave a folder for as long as the mount waits"),
    ("dead-listing-stays", "seekpane/navigation.cpp",
     "if (isFolder && !DoesNotAnswer(path)) {", "if (isFolder) {",
     "a folder whose listing does not answer is stayed at, empty"),
    ("dead-entry-listed", "seekpane/listing.cpp",
     "!IsDotEntry(name) && !DoesNotAnswer(entry) && FileIsShown",
     "!IsDotEntry(name) && FileIsShown",
     "an entry that did not answer is listed as a file"),
    ("dead-click-silent", "seekpane/list_and_name.cpp",
     'if (DoesNotAnswer(folder)) SayNotAnswering(folder + "\\\\", BoxText(dlgPathName));', "",
     "clicking a folder that does not answer tells the user nothing"),
    ("list-kept-batch-ended-early", "platform/form/qt/item_list_model.cpp",
     "if (matched_ > 0 && matched_ == kept_.batch.items.size()) {", "if (matched_ > 0) {",
     "a list filled again with fewer items takes its kept list back"),
    ("list-kept-batch-lengths", "platform/form/qt/item_list_model.cpp",
     "KeptBatchText(matched_) == text) {", "KeptBatchText(matched_).size() == text.size()) {",
     "a text as long as the kept one counts as the same"),
    ("sort-deal-parts-reversed", "platform/form/slot_sort.cpp",
     "start += partCounts[part][value];", "start += partCounts[range.parts - 1 - part][value];",
     "the parts of a large deal put their slots in each other's places"),
    ("sort-large-piece-unsorted", "platform/form/slot_sort.cpp",
     "if (bucket > 1) (bucket > share ? large : pieces)",
     "if (bucket > 1 && bucket < 20000) (bucket > share ? large : pieces)",
     "a large piece of a sort on several threads is left unsorted"),
    ("several-quote-unescaped", "seekpane/several_files.cpp",
     "if (c == '\"') quoted += '\\\\';", "if (c == '\\0') quoted += '\\\\';",
     "a double quote inside a name is not written \\\""),
    ("several-folder-in-selection", "seekpane/several_files.cpp",
     "if (!item.empty() && !IsFolderItem(item)) names.push_back(item);",
     "if (!item.empty()) names.push_back(item);",
     "a folder of a selection is among its files"),
    ("several-typed-order", "seekpane/several_files.cpp",
     "if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);",
     "if (std::find(names.begin(), names.end(), name) == names.end()) names.insert(names.begin(), name);",
     "typed names are taken in the reverse order"),
    ("several-folder-counts-as-listed", "seekpane/several_files.cpp",
     "if (found != listed.end() && !IsFolderItem(item)) found->second = true;",
     "if (found != listed.end()) found->second = true;",
     "a typed name that is a folder's item counts as a listed file"),
    ("several-ctrl-a-folders", "seekpane/several_files.cpp",
     "if (!IsFolderItem(item)) files.push_back(index);", "files.push_back(index);",
     "Ctrl+A selects the folders too"),
    ("file-type-focus-taken", "seekpane/listing.cpp",
     "if (!ControlHasFocus(dlgFileType))", "if (ControlHasFocus(dlgFileType) || true)",
     "a listing the drop-down asked for takes the focus from it"),
    ("file-type-swap-exact-case", "seekpane/file_types.cpp",
     'if (!EndsWith(name, "." + from, LetterCase::Ignored)) return;',
     'if (!EndsWith(name, "." + from, LetterCase::Exact)) return;',
     "the extension swap minds letter case"),
    ("file-type-row-none", "seekpane/layout.cpp",
     "return ControlVisible(dlgFileType) ? ControlHeight(dlgFileType) + 8 : 0;", "return 0;",
     "the list and the buttons leave no room for the drop-down's row"),
    ("file-type-default-extension", "seekpane/file_types.cpp",
     "return own.empty() ? SeekpaneState.DefaultExtension : own;",
     "return SeekpaneState.DefaultExtension;",
     "a named filter's default extension is never used"),
]


def run(command, cwd, timeout=None):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=timeout, text=True)


def tree_files(root):
    files = set()
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [d for d in subfolders if not d.startswith("build") and d != ".git"]
        files.update(os.path.relpath(os.path.join(folder, n), root) for n in names)
    return files


def sync_copy():
    """Rewrites only the files of the copy that differ from the tree (a fault
    left behind by a stopped run included), so the reused build rebuilds just
    those."""
    wanted = tree_files(HERE)
    for path in tree_files(COPY) - wanted if os.path.isdir(COPY) else ():
        os.remove(os.path.join(COPY, path))
    for path in wanted:
        source, target = os.path.join(HERE, path), os.path.join(COPY, path)
        with open(source, "rb") as f:
            content = f.read()
        if os.path.exists(target):
            with open(target, "rb") as f:
                if f.read() == content:
                    continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
        shutil.copymode(source, target)


def prepare():
    os.makedirs(WORK, exist_ok=True)
    sync_copy()
    if os.path.exists(UNCLEAN):
        for path in tree_files(COPY):
            os.utime(os.path.join(COPY, path))
    run(["cmake", "-S", COPY, "-B", BUILD, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
         "-DSEEKPANE_BENCH=OFF", "-DSEEKPANE_SOAK=OFF"], WORK)


def build_and_test():
    """'caught', 'missed', 'hang' (a test stopped by the time-out) or 'no build'."""
    built = run(["cmake", "--build", BUILD, "-j", str(os.cpu_count())], WORK)
    if built.returncode != 0:
        return "no build"
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    # The tests' own time-outs are generous; a fault that makes one hang is
    # stopped here, with every process of the run.
    tests = subprocess.Popen(["ctest", "-j", str(os.cpu_count()), "-LE", "soak"], cwd=BUILD,
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    try:
        return "caught" if tests.wait(timeout=TEST_TIMEOUT) != 0 else "missed"
    except subprocess.TimeoutExpired:
        os.killpg(tests.pid, signal.SIGKILL)
        tests.wait()
        return "hang"


def main():
    wanted = sys.argv[1:]
    mutants = [m for m in MUTANTS if not wanted or any(w in m[0] for w in wanted)]
    prepare()
    if build_and_test() != "missed":
        sys.exit("the unchanged tree does not build or its tests fail")
    results = []
    for name, path, original, replacement, what in mutants:
        source = os.path.join(COPY, path)
        with open(source) as f:
            text = f.read()
        if text.count(original) != 1:
            results.append((name, "stale", what))
            continue
        start = time.monotonic()
        open(UNCLEAN, "w").close()
        try:
            with open(source, "w") as f:
                f.write(text.replace(original, replacement))
            outcome = build_and_test()
        finally:
            with open(source, "w") as f:
                f.write(text)
        results.append((name, outcome, what))
        print(f"{name:34} {outcome:8} {time.monotonic() - start:5.1f} s", flush=True)
    rebuilt = run(["cmake", "--build", BUILD, "-j", str(os.cpu_count())], WORK)
    if rebuilt.returncode == 0 and os.path.exists(UNCLEAN):
        os.remove(UNCLEAN)
    print()
    print(f"{'mutant':34} {'result':8} fault")
    for name, outcome, what in results:
        print(f"{name:34} {outcome:8} {what}")
    missed = [r for r in results if r[1] not in ("caught", "hang")]
    print(f"\n{len(results) - len(missed)} of {len(results)} caught")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
