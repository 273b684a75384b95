#!/usr/bin/env python3
"""Tests of scripts/fuzz on a made-up build folder (run with --no-build):
its targets are small stand-ins for libFuzzer programs that crash on any
input holding the word CRASH, take as long to run an input as it says
("SLOW <seconds>"), allocate more than they free on HOARDS and leak on
LEAKS. They check that findings kept from earlier runs are replayed first
and fail the run while they still crash or leak, that a long seed that
crashes is reported with its finding, that logs of earlier runs give no
figures, that a target's dictionaries reach the fuzzer joined into one,
that an input running past the timeout fails the run as a timeout in every
step, a mutant slow only while fuzzing too, that an input given as a file
is timed by one run of it, and that the coverage run takes whole inputs and
keeps its crashes."""
import hashlib
import os
import subprocess
import tempfile
import textwrap
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FUZZ = os.path.join(ROOT, "scripts", "fuzz")

# The options and arguments of libFuzzer that scripts/fuzz uses, as clang's
# libFuzzer takes them: inputs given as files run once each, whole, each
# begun with "Running: <file>" and ended with "Executed <file> in <ms> ms",
# and none is copied when it fails; a folder is fuzzed or, with -runs=0, only
# run (with -print_coverage=1 for its coverage), its inputs cut at -max_len
# (at 1 MiB without it), and an input of a folder that fails is written to
# the artifact prefix. Fuzzing runs the folder's inputs, then mutants of
# them: here an input's only mutant is what follows "MUTANT:" in it (the
# input itself being what comes before). A crash ends the run with status 1.
# An input runs for the seconds it says after "SLOW " (without taking them):
# as libFuzzer's clock ticks only every half timeout and a second, one that
# would run past the next tick is stopped ("timeout-*", status 70); one that
# ends sooner but runs for -report_slow_units or longer, and more than 1.1
# times the slowest before it, is kept as "slow-unit-*" when it came from a
# folder, and the run goes on. An input whose allocations outnumber its
# frees (HOARDS, or LEAKS) runs a second time for libFuzzer's look for leaks
# (unless -detect_leaks=0), and the time an input given as a file reports
# counts both runs. A leak (LEAKS) is then reported, the input kept as
# "leak-*" when it came from a folder, with status 1; without that look,
# LeakSanitizer reports it as the program ends (unless ASAN_OPTIONS turns
# it off), with status 1. The word FAILS-IN-COVERAGE crashes the coverage
# run only, as an input does that fails after what that run ran before it.
FAKE_TARGET = textwrap.dedent("""\
    #!/usr/bin/env python3
    import hashlib, os, re, sys
    options = dict(a[1:].split("=", 1) for a in sys.argv[1:] if a.startswith("-"))
    paths = [a for a in sys.argv[1:] if not a.startswith("-")]
    inputs = []
    for path in paths:
        if os.path.isdir(path):
            inputs += [(os.path.join(path, name), True) for name in sorted(os.listdir(path))]
        else:
            inputs.append((path, False))
    timeout = int(options.get("timeout", "1200"))
    slow = int(options.get("report_slow_units", "10"))
    max_len = int(options.get("max_len", "0")) or 1 << 20
    coverage = options.get("print_coverage") == "1"
    fuzzing = options.get("runs") != "0" and any(folder for _, folder in inputs)
    look_for_leaks = options.get("detect_leaks", "1") == "1"
    leaks_at_end = "detect_leaks=0" not in os.environ.get("ASAN_OPTIONS", "")
    def keep(kind, data):
        # Only an input read from a folder is copied (from_folder: the input's).
        if not from_folder:
            return
        prefix = options.get("artifact_prefix", "./")
        unit = prefix + kind + "-" + hashlib.sha1(data).hexdigest()
        open(unit, "wb").write(data)
        print("artifact_prefix='%s'; Test unit written to %s" % (prefix, unit))
    if "dict" in options:
        print("dictionary:", open(options["dict"]).read().replace("\\n", "|"))
    runs = []
    for path, from_folder in inputs:
        data = open(path, "rb").read()
        if from_folder:
            data = data[:max_len]
        runs.append((path, data, from_folder))
    if fuzzing:
        runs += [("", data.split(b"MUTANT:", 1)[1], True)
                 for _, data, _ in list(runs) if b"MUTANT:" in data]
    slowest = 0
    leaked = False
    for path, data, from_folder in runs:
        data_itself = data.split(b"MUTANT:", 1)[0]
        if not from_folder:
            print("Running: " + path)
        match = re.search(rb"SLOW ([0-9]+)", data_itself)
        seconds = int(match.group(1)) if match else 0
        if seconds > timeout // 2 + 1 + timeout:
            keep("timeout", data)
            print("==1== ERROR: libFuzzer: timeout after %d seconds" % seconds)
            sys.exit(70)
        if b"CRASH" in data_itself or (coverage and b"FAILS-IN-COVERAGE" in data_itself):
            print("==1==ERROR: AddressSanitizer: deadly signal")
            keep("crash", data)
            sys.exit(1)
        leaks = b"LEAKS" in data_itself
        twice = look_for_leaks and (leaks or b"HOARDS" in data_itself)
        if twice and leaks and leaks_at_end:
            print("==1==ERROR: LeakSanitizer: detected memory leaks")
            print("INFO: to ignore leaks on libFuzzer side use -detect_leaks=0.")
            keep("leak", data)
            sys.exit(1)
        leaked = leaked or leaks
        if not from_folder:
            print("Executed %s in %d ms" % (path, seconds * 1000 * (2 if twice else 1)))
        elif seconds >= slow and seconds > slowest * 1.1:
            slowest = seconds
            print("Slowest unit: %d s:" % seconds)
            keep("slow-unit", data)
    if coverage:
        print("COVERED_FUNC: hits: 1 edges: 3/4 Read() " + os.environ["FAKE_READER"] + ":1")
    if options.get("print_final_stats") == "1":
        print("stat::number_of_executed_units: %d" % (100 + len(inputs)))
    if leaked and leaks_at_end:
        print("==1==ERROR: LeakSanitizer: detected memory leaks")
        sys.exit(1)
    """)


class FuzzScript(unittest.TestCase):
    def setUp(self):
        self.new_build()

    def new_build(self):
        """A made-up build folder with no targets yet."""
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.build = os.path.join(self.folder.name, "build")
        self.seeds = os.path.join(self.folder.name, "seeds")
        self.reader = os.path.join(self.folder.name, "reader.cpp")
        os.makedirs(os.path.join(self.build, "bin"))
        os.makedirs(self.seeds)
        open(self.reader, "w").close()
        self.lines = []

    def add_target(self, name, seeds, extra=""):
        """A target whose seeds (file name -> bytes) lie in a folder of their own."""
        folder = os.path.join(self.seeds, name)
        os.makedirs(folder)
        for file, data in seeds.items():
            with open(os.path.join(folder, file), "wb") as out:
                out.write(data)
        program = os.path.join(self.build, "bin", name)
        with open(program, "w") as out:
            out.write(FAKE_TARGET)
        os.chmod(program, 0o755)
        self.lines.append(f"{name} {folder} reader:{self.reader} {extra}".strip())

    def findings(self, target):
        folder = os.path.join(self.build, "findings", target)
        os.makedirs(folder, exist_ok=True)
        return folder

    def finding(self, target, kind, data):
        """Where the target keeps an input it failed on, as libFuzzer names it."""
        return os.path.join(self.build, "findings", target,
                            kind + "-" + hashlib.sha1(data).hexdigest())

    def run_fuzz(self, timeout=None):
        with open(os.path.join(self.build, "fuzz-targets.txt"), "w") as out:
            out.write("\n".join(self.lines) + "\n")
        env = dict(os.environ, SKAVO_FUZZ_BUILD_DIR=self.build, SKAVO_FUZZ_JOBS="2",
                   SKAVO_FUZZ_MAX_LEN="16", FAKE_READER=self.reader)
        env.pop("SKAVO_FUZZ_TIMEOUT", None)
        env.pop("ASAN_OPTIONS", None)
        if timeout is not None:
            env["SKAVO_FUZZ_TIMEOUT"] = str(timeout)
        result = subprocess.run([FUZZ, "--no-build", "1"], capture_output=True, text=True,
                                env=env, check=False)
        return result.returncode, result.stdout + result.stderr

    def log(self, target, kind=""):
        with open(os.path.join(self.build, "logs", target + kind + ".log")) as file:
            return file.read()

    def test_a_finding_that_still_crashes_fails_its_target_before_fuzzing(self):
        self.add_target("fuzz_a", {"seed": b"fine"})
        self.add_target("fuzz_b", {"seed": b"fine"})
        still = os.path.join(self.findings("fuzz_a"), "crash-1")
        with open(still, "wb") as out:
            out.write(b"CRASH")
        fixed = os.path.join(self.findings("fuzz_b"), "crash-2")
        with open(fixed, "wb") as out:
            out.write(b"fixed now")
        code, output = self.run_fuzz()
        self.assertEqual(code, 1, output)
        self.assertIn("FAILED: fuzz_a", output)
        self.assertIn("crashes on " + still, output)
        self.assertNotIn("FAILED: fuzz_b", output)
        self.assertFalse(os.path.exists(os.path.join(self.build, "logs", "fuzz_a.log")),
                         "a target with a crashing finding is not fuzzed")
        self.assertIn("stat::number_of_executed_units", self.log("fuzz_b"))
        # The fixed finding stays and joins the corpus.
        self.assertTrue(os.path.exists(fixed))
        self.assertTrue(os.path.exists(os.path.join(self.build, "corpus", "fuzz_b", "crash-2")))
        self.assertIn("fuzz_b: 102 inputs", output)
        self.assertIn("findings 1", output)

    def test_fixed_findings_pass_the_run(self):
        self.add_target("fuzz_a", {"seed": b"fine"})
        with open(os.path.join(self.findings("fuzz_a"), "crash-1"), "wb") as out:
            out.write(b"fixed")
        code, output = self.run_fuzz()
        self.assertEqual(code, 0, output)
        self.assertIn("reader.cpp: 3/4 edges", output)
        self.assertIn("No target failed.", output)

    def test_a_long_seed_that_crashes_is_reported_with_its_finding(self):
        self.add_target("fuzz_a", {"short": b"fine", "long": b"a seed longer than 16 CRASH"})
        # Logs of an earlier run that went well.
        logs = os.path.join(self.build, "logs")
        os.makedirs(logs)
        with open(os.path.join(logs, "fuzz_a.log"), "w") as out:
            out.write("stat::number_of_executed_units: 987654\n")
        with open(os.path.join(logs, "fuzz_a.status"), "w") as out:
            out.write("0\n")
        code, output = self.run_fuzz()
        self.assertEqual(code, 1, output)
        self.assertIn("FAILED: fuzz_a", output)
        findings = os.listdir(self.findings("fuzz_a"))
        self.assertEqual(len(findings), 1, findings)
        self.assertIn("crashes on " + os.path.join(self.build, "findings", "fuzz_a", findings[0]),
                      output)
        self.assertNotIn("987654", output)
        self.assertIn("fuzz_a: ? inputs", output)

    def test_dictionaries_reach_the_fuzzer_joined(self):
        first = os.path.join(self.folder.name, "keys.dict")
        second = os.path.join(self.folder.name, "numbers.dict")
        with open(first, "w") as out:
            out.write('"Key="\n')
        with open(second, "w") as out:
            out.write('"2147483647"\n')
        self.add_target("fuzz_a", {"seed": b"fine"}, f"dict:{first} dict:{second}")
        self.add_target("fuzz_b", {"seed": b"fine"})
        code, output = self.run_fuzz()
        self.assertEqual(code, 0, output)
        self.assertIn('dictionary: "Key="|"2147483647"|', self.log("fuzz_a"))
        self.assertNotIn("dictionary", self.log("fuzz_b"))

    def test_an_input_past_the_timeout_fails_its_target_as_a_timeout(self):
        # One target per step that meets the slow input: the fuzzing of the
        # corpus and the whole run of a long seed (each with an input that
        # ends past the timeout and one that libFuzzer stops), the replay of
        # a finding.
        slow, hang = b"SLOW 12", b"SLOW 60"
        long_slow = b"a seed longer than 16 bytes: SLOW 11"
        long_hang = b"a seed longer than 16 bytes: SLOW 60"
        kept_slow = b"SLOW 13"
        self.add_target("fuzz_slow", {"seed": slow})
        self.add_target("fuzz_hang", {"seed": hang})
        self.add_target("fuzz_long", {"short": b"fine", "long": long_slow})
        self.add_target("fuzz_long_hang", {"short": b"fine", "long": long_hang})
        self.add_target("fuzz_kept", {"seed": b"fine"})
        kept = os.path.join(self.findings("fuzz_kept"), "slow-unit-1")
        with open(kept, "wb") as out:
            out.write(kept_slow)
        self.add_target("fuzz_fine", {"seed": b"SLOW 9"})
        code, output = self.run_fuzz()
        self.assertEqual(code, 1, output)
        for target, finding in [("fuzz_slow", self.finding("fuzz_slow", "slow-unit", slow)),
                                ("fuzz_hang", self.finding("fuzz_hang", "timeout", hang)),
                                ("fuzz_long", self.finding("fuzz_long", "slow-unit", long_slow)),
                                ("fuzz_long_hang",
                                 self.finding("fuzz_long_hang", "timeout", long_hang)),
                                ("fuzz_kept", kept)]:
            with self.subTest(target=target):
                self.assertIn("FAILED: " + target, output)
                self.assertIn("times out (10 s) on " + finding + "\n", output)
                self.assertTrue(os.path.exists(finding), finding)
        self.assertNotIn("crashes on", output)
        self.assertNotIn("FAILED: fuzz_fine", output)
        self.assertFalse(os.path.exists(os.path.join(self.build, "corpus", "fuzz_kept",
                                                     "slow-unit-1")),
                         "a finding that still runs too long does not join the corpus")

    def test_a_mutant_slow_only_while_fuzzing_fails_its_target_as_a_timeout(self):
        # The seed runs at once (in the coverage run too); its mutant does not.
        self.add_target("fuzz_a", {"seed": b"MUTANT:SLOW 12"})
        code, output = self.run_fuzz()
        self.assertEqual(code, 1, output)
        finding = self.finding("fuzz_a", "slow-unit", b"SLOW 12")
        self.assertIn("FAILED: fuzz_a", output)
        self.assertIn("times out (10 s) on " + finding + "\n", output)
        self.assertTrue(os.path.exists(finding), finding)

    def test_an_input_given_as_a_file_is_timed_by_one_run(self):
        # Each allocates more than it frees, so libFuzzer runs it twice: 6 s
        # each reads as 12 s, past the timeout; 10 s each is at it.
        once, twice = b"HOARDS SLOW 6", b"HOARDS SLOW 10"
        long_once = b"a seed longer than 16 bytes: HOARDS SLOW 6"
        long_twice = b"a seed longer than 16 bytes: HOARDS SLOW 10"
        for name, data in [("once", once), ("at_timeout", twice)]:
            self.add_target("fuzz_kept_" + name, {"seed": b"fine"})
            with open(os.path.join(self.findings("fuzz_kept_" + name), "slow-unit-1"),
                      "wb") as out:
                out.write(data)
        self.add_target("fuzz_long_once", {"short": b"fine", "long": long_once})
        self.add_target("fuzz_long_at_timeout", {"short": b"fine", "long": long_twice})
        code, output = self.run_fuzz()
        self.assertEqual(code, 1, output)
        for target in ["fuzz_kept_once", "fuzz_long_once"]:
            with self.subTest(target=target):
                self.assertNotIn("FAILED: " + target, output)
        self.assertTrue(os.path.exists(os.path.join(self.build, "corpus", "fuzz_kept_once",
                                                    "slow-unit-1")))
        for target, finding in [
                ("fuzz_kept_at_timeout",
                 os.path.join(self.build, "findings", "fuzz_kept_at_timeout", "slow-unit-1")),
                ("fuzz_long_at_timeout",
                 self.finding("fuzz_long_at_timeout", "slow-unit", long_twice))]:
            with self.subTest(target=target):
                self.assertIn("times out (10 s) on " + finding + "\n", output)

    def test_a_leak_fails_the_input_given_as_a_file(self):
        leak = b"a seed longer than 16 bytes: LEAKS"
        self.add_target("fuzz_kept", {"seed": b"fine"})
        kept = os.path.join(self.findings("fuzz_kept"), "leak-1")
        with open(kept, "wb") as out:
            out.write(b"LEAKS")
        self.add_target("fuzz_long", {"short": b"fine", "long": leak})
        code, output = self.run_fuzz()
        self.assertEqual(code, 1, output)
        self.assertIn("crashes on " + kept + "\n", output)
        self.assertIn("crashes on " + self.finding("fuzz_long", "crash", leak) + "\n", output)
        self.assertFalse(os.path.exists(os.path.join(self.build, "corpus", "fuzz_kept",
                                                     "leak-1")))

    def test_the_timeout_is_ten_seconds_unless_set(self):
        for timeout, seconds in [(None, 10), (2, 2)]:
            with self.subTest(timeout=timeout):
                self.new_build()
                at, under = b"SLOW %d" % seconds, b"SLOW %d" % (seconds - 1)
                self.add_target("fuzz_at", {"seed": at})
                self.add_target("fuzz_under", {"seed": under})
                code, output = self.run_fuzz(timeout)
                self.assertEqual(code, 1, output)
                self.assertIn("times out (%d s) on %s\n"
                              % (seconds, self.finding("fuzz_at", "slow-unit", at)), output)
                self.assertNotIn("FAILED: fuzz_under", output)

    def test_the_coverage_run_takes_whole_inputs_and_keeps_its_crash(self):
        # Longer than the 1 MiB at which libFuzzer cuts a folder's inputs
        # unless told their length.
        long = b"x" * (1 << 20) + b"FAILS-IN-COVERAGE"
        self.add_target("fuzz_a", {"short": b"fine", "long": long})
        code, output = self.run_fuzz()
        self.assertEqual(code, 1, output)
        self.assertIn("FAILED: fuzz_a", output)
        finding = self.finding("fuzz_a", "crash", long)
        self.assertIn("crashes on " + finding + "\n", output)
        self.assertTrue(os.path.exists(finding), finding)


if __name__ == "__main__":
    unittest.main()
