// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/Process.h"
#include "common/RecordOnDisk.h"
#include "rules/Rules.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Keeps just the lines that begin with "popquiz: ", so what libraries or a sanitizer print to the
// same stream does not upset the tests, many of which count these lines exactly. rfind with
// position 0 looks at the start of the line and nowhere else.
std::vector<std::string> Satirlar(const fs::path& p) {
  std::vector<std::string> out;
  std::istringstream in(Oku(p));
  for (std::string l; std::getline(in, l);)
    if (l.rfind("popquiz: ", 0) == 0) out.push_back(l);
  return out;
}

// Each test gets its own directory, named after the process id and the test, so several test
// processes can run side by side. The stderr file lies beside data and not in it: tests wipe data,
// make it read-only or compare its contents without touching the reports.
struct StoreFaults : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("popquiz-faults-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a directory of the same name may be left from an earlier
    // run; files in it would count as a saved record.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    err = dir / "stderr.txt";
  }
  void TearDown() override {
    // A test may end early while data is still read-only, and a user other than root could not
    // delete the files in it then.
    chmod((dir / "data").c_str(), 0700);
    fs::remove_all(dir);
  }
  // A player who picked English and played one question.
  void Oynanmis() { Oynanmis(dir / "data"); }
  // Leaves dil = 2 in the record, the value later checks look for as the saved progress. The wait
  // after quit matters: the callers go on to cut, chmod or read the file, so the process must be
  // done with it.
  void Oynanmis(const fs::path& veri) {
    Process p({"--data-dir", veri.string(), "--seed", "4"});
    p.Ask("click EN");
    p.Ask("click Market");
    p.Ask("quit");
    p.Wait();
  }
  // The game goes on: a language pick, a screen change and a record.
  void Oynanabilir(Process& p) {
    // A session with no saved language is already on the language screen, where Diller need not be
    // clicked. One that found its record starts on scene 0 and has to go through Diller first.
    // Either way the session ends up in the game mode scene with dil = 4, and callers build on
    // both.
    if (p.Ask("scene")["scene"] == 0) p.Ask("click Diller");
    EXPECT_TRUE(p.Ask("click FR")["ok"]);
    EXPECT_EQ(p.Ask("scene")["scene"], scene::kMainMenu);
    EXPECT_EQ(p.Ask("record")["record"]["dil"], 4);
    EXPECT_TRUE(p.Ask("click OyunModu")["ok"]);
    EXPECT_EQ(p.Ask("scene")["scene"], scene::kGameMode);
  }
  fs::path dir, err;
};

// The first round writes 9000 bytes that were never a database, the second cuts a real record
// short. In both the bad file must survive byte for byte under another name while the new language
// goes into a fresh record.
TEST_F(StoreFaults, GarbageOrATruncatedRecordIsMovedAsideAndAFreshOneStarted) {
  for (bool kesik : {false, true}) {
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    if (kesik) {
      Oynanmis();
      // 1500 bytes keep SQLite's 100-byte header but stop in the middle of the pages, since page
      // sizes are powers of two from 512 up. The file still looks like a database at first sight
      // and fails only when its pages are read.
      fs::resize_file(dir / "data/record.db", 1500);
      // A -wal left beside the cut file could give back the lost pages. Removing one that is not
      // there is no error.
      fs::remove(dir / "data/record.db-wal");
    } else {
      std::ofstream(dir / "data/record.db") << std::string(9000, '\x7f');
    }
    // Read before the game starts, because afterwards the path belongs to the fresh record.
    std::string kotu = Oku(dir / "data/record.db");
    {
      Process p({"--data-dir", (dir / "data").string(), "--seed", "1"}, {}, err.string());
      p.Ask("click FR");
      EXPECT_EQ(p.Ask("record")["record"]["dil"], 4);
      p.Ask("quit");
      p.Wait();
    }
    auto satirlar = Satirlar(err);
    ASSERT_EQ(satirlar.size(), 1u) << kesik;
    EXPECT_NE(satirlar[0].find("moved to"), std::string::npos) << satirlar[0];
    int kenarda = 0;
    for (auto& e : fs::directory_iterator(dir / "data"))
      if (e.path().filename().string().find(".bad-") != std::string::npos && e.path().extension() != ".db-wal" &&
          e.path().filename().string().find("-shm") == std::string::npos) {
        ++kenarda;
        EXPECT_EQ(Oku(e.path()), kotu) << "the bad file is kept as it was";
      }
    EXPECT_EQ(kenarda, 1);
    // A new process has nothing in memory, so a 4 here can come only from the disk.
    Process p({"--data-dir", (dir / "data").string()});
    EXPECT_EQ(p.Ask("record")["record"]["dil"], 4) << "the fresh record keeps the new progress";
  }
}

// Also for a path that a file: URI must spell with care, given with a
// leading "//" and longer than SQLite takes.
TEST_F(StoreFaults, AReadOnlyDataDirectoryKeepsTheProgressReadableAndTheFileUntouched) {
  // In a file: URI a percent sign starts an escape, a question mark the query and a hash sign the
  // fragment, so a path pasted in unescaped would name another file.
  std::string garip = "data/100% sure? #1 & co";
  // Each part has 120 characters, within the usual limit of 255 for one name, while the five with
  // their slashes add 605 to the 23 before them. That goes past the 512 SQLite usually allows for
  // a whole path on Unix.
  for (int i = 0; i < 5; ++i) garip += "/" + std::string(120, char('k' + i));
  for (const std::string& alt : {std::string("data"), garip}) {
    SCOPED_TRACE(alt.size());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path veri = dir / alt;
    Oynanmis(veri);
    std::vector<std::string> onek;
    if (geteuid() == 0) {
      // Root ignores permissions; play as nobody to meet a read-only directory.
      fs::remove(veri / "record.db-shm");
      for (auto& e : fs::recursive_directory_iterator(dir)) chown(e.path().c_str(), 65534, 65534);
      chown(dir.c_str(), 65534, 65534);
      onek = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    // 0500 lets the player list and enter the directory but not create files there, so SQLite
    // cannot put a -wal or -shm beside the record, even though the record's own mode is left
    // alone.
    chmod(veri.c_str(), 0500);
    std::string once = Oku(veri / "record.db");
    {
      // The path is absolute already, so the extra slash gives it two at the front. Right after
      // "file:" two slashes introduce a host name, and the first directory of the path would be
      // taken for one.
      Process p({"--data-dir", "/" + veri.string()}, onek, err.string());
      EXPECT_EQ(p.Ask("record")["record"]["dil"], 2) << "what was saved before is still there";
      Oynanabilir(p);
      p.Ask("quit");
      p.Wait();
    }
    auto satirlar = Satirlar(err);
    ASSERT_GE(satirlar.size(), 1u);
    EXPECT_LE(satirlar.size(), 2u) << "one line per problem, not one per value";
    EXPECT_NE(satirlar[0].find("its progress is loaded"), std::string::npos) << satirlar[0];
    EXPECT_EQ(Oku(veri / "record.db"), once);
    // The next round begins by removing everything under dir, which needs a writable directory.
    // The chmod in TearDown reaches data itself and not the long path below it.
    chmod(veri.c_str(), 0700);
  }
}

// The kernel refuses new directories under /proc/self even to root, so this case needs no change
// of user. The game must then play on with its record in memory and say so in a single line that
// names the option.
TEST_F(StoreFaults, ADirectoryThatCannotExistIsReportedAndTheGameGoesOn) {
  Process p({"--data-dir", "/proc/self/popquiz-cannot-exist"}, {}, err.string());
  Oynanabilir(p);
  p.Ask("quit");
  p.Wait();
  auto satirlar = Satirlar(err);
  ASSERT_EQ(satirlar.size(), 1u);
  EXPECT_NE(satirlar[0].find("--data-dir"), std::string::npos);
}

// A file-size limit stands in for a full disk: first one that leaves no room
// to open the record for writing, then one that fills up during play.
TEST_F(StoreFaults, AFullDiskIsReportedOnceAndTheSessionStaysConsistent) {
  for (bool acilista : {true, false}) {
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    Oynanmis();
    // The limit holds for each file by itself, not for their sum. With the record's present size
    // as the limit the first write already fails; 48 KiB leaves room for the 32 KiB with which
    // SQLite starts its -shm, so the record opens and writes begin to fail later, as the -wal
    // grows.
    auto limit = acilista ? fs::file_size(dir / "data/record.db") : 48 * 1024;
    Process p({"--data-dir", (dir / "data").string(), "--seed", "2", "--ads", "never"},
              {"prlimit", "--fsize=" + std::to_string(limit)}, err.string());
    // Writing past the limit brings SIGXFSZ, which ends a process by default. The answers expected
    // from here on therefore also show that the game lives through that signal.
    EXPECT_EQ(p.Ask("record")["record"]["dil"], 2) << "the saved progress is there";
    Oynanabilir(p);
    p.Ask("click Leveller");
    p.Ask("click Level1");
    // Twelve answers make enough writes to reach the limit during play. The answer is A each time,
    // so some are right and some may be wrong; the sum below holds for any number of right ones.
    for (int i = 0; i < 12; ++i) {
      p.Ask("click A");
      p.Ask("step 0.6");
      p.Ask("click SonrakiSoru");
    }
    json r = p.Ask("record")["record"];
    EXPECT_EQ(r["dil"], 4);
    EXPECT_EQ(r["level"], 1);
    // Gold starts at 100 and grows by 2 with each right answer: three right answers give skor1 = 3
    // and altin = 106. skor1 may be missing when no answer was right, hence the default of 0.
    EXPECT_EQ(r["altin"], 100 + 2 * r.value("skor1", 0)) << "the session adds up";
    p.Ask("quit");
    p.Wait();
    // One line for the record, at most one for the leaderboard's table, and
    // one at exit that names the values still unsaved.
    auto satirlar = Satirlar(err);
    ASSERT_GE(satirlar.size(), 1u);
    int cikista = 0;
    for (auto& l : satirlar)
      if (l.find("could not be saved before exit") != std::string::npos) {
        ++cikista;
        EXPECT_NE(l.find("altin"), std::string::npos) << l;
      }
    EXPECT_EQ(cikista, 1);
    // With the one exit line required above, the bound comes to three lines. A report for each
    // failed write would go far beyond that over twelve questions.
    EXPECT_LE(satirlar.size(), 2u + cikista) << satirlar.back();
    // The first line tells the two rounds apart: with no room from the start the record is not
    // opened for writing at all, while in the other round it opens and a later save fails.
    EXPECT_NE(satirlar[0].find(acilista ? "cannot write the record" : "cannot save"), std::string::npos) << satirlar[0];
  }
}

// The one line a session reported on stderr matches each expected part.
void SatirlarBekleneni(const std::vector<std::string>& satirlar, const std::vector<std::string>& beklenen,
                       const char* ad) {
  // The number of lines must be exact, so an empty list demands a silent session. The parts are
  // then looked for in any order, and since these are EXPECTs the caller goes on to its other
  // checks. The joined text serves the failure message.
  std::string hepsi;
  for (auto& l : satirlar) hepsi += "\n  " + l;
  EXPECT_EQ(satirlar.size(), beklenen.size()) << ad << ":" << hepsi;
  for (auto& b : beklenen) {
    bool var = false;
    for (auto& l : satirlar) var |= l.find(b) != std::string::npos;
    EXPECT_TRUE(var) << ad << ": no line says " << b;
  }
}

// Gives the databases that were moved aside, without the -wal and -shm that may have moved along
// with them, so that one damaged record counts as one file. A directory that does not exist gives
// an empty list, where the iterator would throw; some rows of the table below never have theirs
// made.
std::vector<fs::path> KotuDosyalar(const fs::path& veri) {
  std::vector<fs::path> out;
  if (!fs::is_directory(veri)) return out;
  for (auto& e : fs::directory_iterator(veri)) {
    std::string n = e.path().filename().string();
    if (n.rfind("record.db.bad-", 0) == 0 && !n.ends_with("-wal") && !n.ends_with("-shm")) out.push_back(e.path());
  }
  return out;
}

// lstat looks at the entry itself and does not follow a link. A missing file gives 01000, a value
// outside the 0777 mask, so it can never equal a mode a test expects.
unsigned Izin(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
}

// The shape of table the game takes for its own: rows below that build on it are used, while a
// table named record with other columns is moved aside.
const char* kBizimTablo = "CREATE TABLE record(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
const char* kSkorTablo = "CREATE TABLE scores(id INTEGER PRIMARY KEY, board TEXT NOT NULL, score INTEGER NOT NULL);";
// Random bytes make every such database different, so finding the same contents again under a
// .bad- name shows that it is this very file.
const char* kFotograflar =
    "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos(data) VALUES(randomblob(3000))";

// Another program holds a write on the record while the player changes the
// language; the game is then told to end by `sinyal`, and lets go of
// nothing it acknowledged once the lock is gone, within its last wait.
json SinyalleBiter(Process& p, const fs::path& veri, int sinyal) {
  // The lock has to be held before the click, or the new language would reach the disk at once and
  // no value would be waiting when the signal comes.
  LockHolder kilit(veri / "record.db");
  EXPECT_TRUE(kilit.tutuyor());
  p.Ask("click Diller");
  p.Ask("click FR");
  json r = p.Ask("record")["record"];
  EXPECT_EQ(r["dil"], 4);
  // The session answers from memory and the file still has the old value. Without this difference
  // the row would prove nothing about the save at exit.
  EXPECT_NE(OnDisk(veri / "record.db"), r) << "the lock keeps the language back";
  p.Signal(sinyal);
  // The lock stays for 300 ms after the signal, so the first attempts to save fail and the game
  // has to keep trying. Released before the wait ends, it lets the last value through.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kilit.Release();
  int durum = p.Wait();
  // A signal left to its default action would show up as WIFSIGNALED. A plain exit with 0 means
  // the game caught it and went through its own shutdown.
  EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0) << "status " << durum;
  return r;
}

// What a session does to a record another program, a damaged disk or a
// hostile tester left. Kalici: it is used and keeps the new progress.
// Kenarda: it is moved aside byte for byte, with its -wal, and a fresh
// record keeps the new progress. Dokunulmaz: it is refused and left exactly
// as it was, and the session plays on in memory.
enum class Sonuc { Kalici, Kenarda, Dokunulmaz };

// One row of the table in the test below. The rows fill the fields by position, so a new field
// belongs at the end, with a default. The loop calls hazirla on an emptied directory, starts the
// game, then calls oyna and bitir while it runs, and sonra after all common checks.
struct Durum {
  const char* ad;
  // A failed ASSERT in here makes the loop skip the row, so a set-up checks its own steps with
  // ASSERT and not with EXPECT.
  std::function<void(const fs::path& veri)> hazirla;
  // The session must report exactly as many lines as there are parts here; an empty list means it
  // says nothing.
  std::vector<std::string> satirlar;  // a part of each line the session reports
  Sonuc sonuc;
  // Where the record is expected, relative to the test's directory. The loop creates only data, so
  // a deeper path is left for the set-up or the game to make.
  std::string altDizin = "data";
  // Words put in front of the game's command line, such as setpriv or env with their arguments.
  std::vector<std::string> onek = {};
  std::function<void(Process&, const fs::path& veri)> oyna = nullptr;  // else a language pick and a screen change
  std::function<void(const fs::path& veri)> sonra = nullptr;
  // Ends the session its own way and gives the record the game last
  // acknowledged; else a `record` and a quit.
  std::function<json(Process&, const fs::path& veri)> bitir = nullptr;
  // false: no --data-dir, and the game finds its place itself, as only the
  // window does (here on SDL's offscreen driver).
  bool veriSecenegi = true;
};

// The environment of a window that needs no display, started in `calisma`.
// The graphics drivers a window loads leave their own allocations behind as
// they are unloaded; under AddressSanitizer that is not the game's to answer for.
std::vector<std::string> Pencere(const fs::path& calisma, std::vector<std::string> degiskenler) {
  // Options already set are kept and detect_leaks=0 goes last, because a later setting of the same
  // option wins. With nothing set the value begins with a colon, which the sanitizer skips as a
  // separator.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> out = {"env",
                                  "-C",
                                  calisma.string(),
                                  "SDL_VIDEODRIVER=offscreen",
                                  "SDL_AUDIODRIVER=dummy",
                                  "XDG_CACHE_HOME=" + (calisma / ".cache").string(),
                                  std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"};
  // The caller's variables come after the fixed ones, so env lets them win if both set the same
  // name.
  out.insert(out.end(), degiskenler.begin(), degiskenler.end());
  return out;
}

// A prefix that runs the game as nobody when the test runs as root, who
// would meet no permission at all; and a chown that hands it the files.
std::vector<std::string> Kimse() {
  // Any other user already meets the permissions the rows set, so nothing is put in front of the
  // command.
  if (geteuid() != 0) return {};
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}
void KimseninYap(const fs::path& p) {
  if (geteuid() != 0) return;
  ::chown(p.c_str(), 65534, 65534);
  // The recursive iterator throws when it is given a plain file, so the contents are walked only
  // for a directory.
  if (fs::is_directory(p))
    for (auto& e : fs::recursive_directory_iterator(p)) ::chown(e.path().c_str(), 65534, 65534);
}

// A second copy of the game on `veri` must say that the first one holds it,
// and leave.
void IkinciReddedilir(const fs::path& veri, const fs::path& hata, const std::vector<std::string>& onek = {}) {
  // No command is sent: the copy must leave by itself, and the wait would go on for as long as it
  // kept running. `hata` should be a file apart from the first copy's stderr, whose lines are
  // counted on their own.
  Process ikinci({"--data-dir", veri.string()}, onek, hata.string());
  int durum = ikinci.Wait();
  EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 1) << "status " << durum;
  EXPECT_NE(Oku(hata).find("already running"), std::string::npos) << Oku(hata);
}

// Each row prepares a record, plays a session on it and states what must become of the file. The
// helpers up here build the set-ups; the loop at the end runs the rows and holds the checks they
// share.
TEST_F(StoreFaults, HostileOrDamagedRecordsAreKeptAsTheyWereAndNeverStopTheGame) {
  const fs::path d = dir;
  // A played session cut short, so that its progress is still in the -wal.
  auto olduruldu = [](const fs::path& veri) {
    // A clean quit would let SQLite copy the -wal into the database and delete it. The kill
    // prevents that, and the check on its size makes sure that the row really starts with progress
    // that is in the log.
    Process p({"--data-dir", veri.string(), "--seed", "4"});
    p.Ask("click EN");
    p.Ask("click Market");
    p.Kill();
    ASSERT_GT(fs::file_size(veri / "record.db-wal"), 0u);
  };
  // A database made by another program with `sql`.
  auto yaz = [](const std::string& sql) {
    // Gives back a set-up function and does not run the SQL yet: the table is built once, and each
    // row's directory is emptied just before its turn. Sql answers with an empty string when all
    // went well.
    return [sql](const fs::path& veri) { ASSERT_EQ(Sql(veri / "record.db", sql), ""); };
  };
  // `degerler` is the list of rows as SQL spells it, for example ('dil', 2), ('altin', 300), and
  // goes straight after VALUES.
  auto kayit = [yaz](const std::string& degerler) {
    return yaz(std::string(kBizimTablo) + "INSERT INTO record VALUES " + degerler);
  };
  // A good record with a named pipe where SQLite looks for a file beside it.
  auto yanindaBoru = [kayit](const char* ek) {
    return [kayit, ek](const fs::path& veri) {
      kayit("('dil', 2)")(veri);
      // Opening a pipe for reading blocks until somebody writes to it. A game that let SQLite open
      // this one could hang, so the session answering at all is part of the check.
      ASSERT_EQ(::mkfifo((veri / ("record.db" + std::string(ek))).c_str(), 0600), 0);
    };
  };
  // Read once for the whole table. The first row occupies the four names from this second on, for
  // example .bad-1000 to .bad-1003, so the game's start has to fall within those seconds to meet a
  // name in use. Behind slower rows that case would no longer be tested.
  const long long simdi = std::time(nullptr);
  // 4 characters and six times 121 make 730, longer than SQLite usually takes, though no single
  // name is too long for the file system.
  std::string uzun = "data";
  for (int i = 0; i < 6; ++i) uzun += "/" + std::string(120, char('a' + i));
  // The progress is there from the start; once `ac` has let go of what kept
  // the record from being written, the session's values reach it.
  auto sonraYazilir = [this](const char* anahtar, int deger, std::function<void(const fs::path&)> ac) {
    return [this, anahtar, deger, ac](Process& p, const fs::path& veri) {
      // Asked before `ac` runs, so the value must have been read while the record could not yet be
      // written. The two seconds of game time after it give the game the chance to notice the
      // change and write again.
      EXPECT_EQ(p.Ask("record")["record"][anahtar], deger) << "the progress is there";
      ac(veri);
      p.Ask("step 2");
      Oynanabilir(p);
    };
  };
  // The game is told to end by `sinyal` while a value waits for a lock.
  auto sinyalle = [this](const char* ad, int sinyal) {
    // The empty oyna is not the same as nullptr, which would play the usual session first. That
    // session sets dil to 4, and the same pick under the lock would then change nothing and leave
    // no value waiting.
    return Durum{ad,
                 [this](const fs::path& veri) { Oynanmis(veri); },
                 {"cannot save dil = 4", "takes writes again"},
                 Sonuc::Kalici,
                 "data",
                 {},
                 [](Process&, const fs::path&) {},
                 nullptr,
                 [sinyal](Process& p, const fs::path& veri) { return SinyalleBiter(p, veri, sinyal); }};
  };
  // A lock another program holds from before the game starts.
  auto kilit = std::make_shared<std::unique_ptr<LockHolder>>();
  // The rows that need a lock share the one holder in `kilit` with the loop: the set-up puts it
  // there, the loop takes the lock just before the game starts, and the row or a timer lets it go.
  std::vector<Durum> durumlar = {
      {"garbage beside earlier bad files of the same seconds",
       [simdi](const fs::path& veri) {
         std::ofstream(veri / "record.db") << std::string(9000, '\x7f');
         for (long long t = simdi; t < simdi + 4; ++t)
           std::ofstream(veri / ("record.db.bad-" + std::to_string(t))) << "an earlier bad file";
       },
       {"not a valid database"},
       Sonuc::Kenarda,
       "data",
       {},
       nullptr,
       [simdi](const fs::path& veri) {
         // The earlier bad files must come through unchanged: a new one has to find a free name
         // and not replace a file that has the same second in its name.
         for (long long t = simdi; t < simdi + 4; ++t)
           EXPECT_EQ(Oku(veri / ("record.db.bad-" + std::to_string(t))), "an earlier bad file");
       }},
      {"an empty database beside a write-ahead log with the progress",
       [olduruldu](const fs::path& veri) {
         olduruldu(veri);
         // SQLite takes a -wal beside an empty database for a leftover and deletes it. The
         // progress survives only if both files are moved aside before SQLite opens them.
         fs::resize_file(veri / "record.db", 0);
       },
       {"write-ahead log"},
       Sonuc::Kenarda},
      {"a named pipe",
       [](const fs::path& veri) { ASSERT_EQ(::mkfifo((veri / "record.db").c_str(), 0600), 0); },
       {"named pipe"},
       Sonuc::Dokunulmaz},
      {"a link to another file",
       [d, kayit](const fs::path& veri) {
         // The real record lies outside data, with a value that would load well. The final check
         // reads it through its own path, to see that nothing was written through the link.
         kayit("('dil', 2)")(d);
         fs::create_symlink(d / "record.db", veri / "record.db");
       },
       {"symbolic link"},
       Sonuc::Dokunulmaz,
       "data",
       {},
       nullptr,
       [d](const fs::path&) { EXPECT_EQ(OnDisk(d / "record.db"), json::parse(R"({"dil":2})")); }},
      {"a directory",
       [](const fs::path& veri) { fs::create_directory(veri / "record.db"); },
       {"a directory"},
       Sonuc::Dokunulmaz},
      {"a named pipe for the write-ahead log",
       yanindaBoru("-wal"),
       {"record.db-wal is a named pipe"},
       Sonuc::Dokunulmaz},
      {"a named pipe for a rollback journal",
       yanindaBoru("-journal"),
       {"record.db-journal is a named pipe"},
       Sonuc::Dokunulmaz},
      {"a recursive view named record",
       yaz("CREATE VIEW record AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) "
           "SELECT 'altin' AS key, x AS value FROM r"),
       {"not this game's record (it holds view record)"},
       Sonuc::Kenarda},
      {"a trigger that never ends",
       [kayit](const fs::path& veri) {
         // The table and its values are good, so only the trigger can be the reason to refuse. It
         // fires before an update and counts an endless series, so the first changed value would
         // never return; the schema has to be looked at before anything is written.
         kayit("('dil', 2), ('altin', 500)")(veri);
         ASSERT_EQ(Sql(veri / "record.db",
                       "CREATE TRIGGER spin BEFORE UPDATE ON record BEGIN SELECT count(*) FROM (WITH RECURSIVE "
                       "r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT x FROM r); END"),
                   "");
       },
       {"it holds trigger spin"},
       Sonuc::Kenarda},
      {"another program's database",
       yaz("CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB); "
           "INSERT INTO photos(data) VALUES(randomblob(3000))"),
       {"it holds table photos"},
       Sonuc::Kenarda},
      {"a record table of another shape",
       yaz("CREATE TABLE record(key TEXT, value TEXT, note TEXT); INSERT INTO record VALUES('dil', "
           "'2', 'x')"),
       {"it holds table record"},
       Sonuc::Kenarda},
      {"a language that is text, beside gold",
       kayit("('dil', 'EN'), ('altin', 5000)"),
       {"dil is not an integer"},
       Sonuc::Kalici,
       "data",
       {},
       nullptr,
       [](const fs::path& veri) { EXPECT_EQ(OnDisk(veri / "record.db")["altin"], 5000); }},
      {"a language beyond 32 bits, beside gold",
       kayit("('dil', 2147483648), ('altin', 5000)"),
       {"dil = 2147483648"},
       Sonuc::Kalici,
       "data",
       {},
       nullptr,
       [](const fs::path& veri) { EXPECT_EQ(OnDisk(veri / "record.db")["altin"], 5000); }},
      {"gold and a score beyond 32 bits",
       kayit("('dil', 2), ('altin', 9223372036854775807), ('skor1', 4294967396), ('level', 1), "
             "('acikLeveller', 1)"),
       {"altin = 9223372036854775807", "skor1 = 4294967396"},
       Sonuc::Kalici,
       "data",
       {},
       [](Process& p, const fs::path&) {
         p.Ask("click OyunModu");
         p.Ask("click Leveller");
         p.Ask("click Level1");
         // The first right answer writes the gold.
         for (int i = 0; i < 20; ++i) {
           p.Ask("click A");
           p.Ask("step 0.6");
           // Stops at the first right answer and before the next question, so exactly one right
           // answer has been counted when the values below are checked. Twenty tries keep the loop
           // from going on for ever.
           if (p.Ask("record")["record"]["altin"] != 9223372036854775807LL) break;
           p.Ask("click SonrakiSoru");
         }
         json r = p.Ask("record")["record"];
         // The stored 4294967396 is 2^32 + 100. Cut to 32 bits it would read as 100 and the right
         // answer would make it 101; a 1 shows that the score began from zero instead.
         EXPECT_EQ(r["skor1"], 1) << "a right answer came";
         // 2147483647 is the largest signed 32-bit number. The stored gold is far above it, so
         // adding to it ends at this limit and does not wrap round to a negative value.
         EXPECT_EQ(r["altin"], 2147483647) << "gold stops at the top";
       }},
      {"missing parents under umask 000",
       [d](const fs::path&) { fs::remove_all(d / "data"); },
       {},
       Sonuc::Kalici,
       "data/ic/ice",
       {"sh", "-c", "umask 000; exec \"$0\" \"$@\""},
       [this, d](Process& p, const fs::path& veri) {
         Oynanabilir(p);
         // Under umask 000 the system takes no permission bits away, so these are the modes the
         // game asked for itself. All three levels are new, because the set-up removed data. The
         // files are looked at while the session runs, since a clean exit may delete the -wal and
         // -shm.
         for (auto k : {d / "data", d / "data/ic", veri}) EXPECT_EQ(Izin(k), 0700u) << k;
         for (auto k : {"record.db", "record.db-wal", "record.db-shm"}) EXPECT_EQ(Izin(veri / k), 0600u) << k;
       }},
      {"a record open to others",
       [olduruldu](const fs::path& veri) {
         olduruldu(veri);
         for (auto k : {"record.db", "record.db-wal", "record.db-shm"}) ::chmod((veri / k).c_str(), 0644);
       },
       {},
       Sonuc::Kalici,
       "data",
       {},
       [this](Process& p, const fs::path& veri) {
         // The kill left the progress in the -wal, so the game must narrow the modes of all three
         // files without losing what only the log holds.
         EXPECT_EQ(p.Ask("record")["record"]["dil"], 2) << "the progress in the -wal is there";
         for (auto k : {"record.db", "record.db-wal", "record.db-shm"}) EXPECT_EQ(Izin(veri / k), 0600u) << k;
         Oynanabilir(p);
       }},
      {"a data directory path of over 700 characters", [](const fs::path&) {}, {}, Sonuc::Kalici, uzun},
      {"keys that are not plain text beside the real ones",
       kayit("('dil', 2), ('altin', 50), (CAST('altin' AS BLOB), 7), (CAST('dil' AS BLOB), 1), "
             "('altin' || char(0) || 'x', 9)"),
       {"not plain text"},
       Sonuc::Kalici,
       "data",
       {},
       [this](Process& p, const fs::path&) {
         // A blob with the letters altin is a different key to SQLite than the text, so both fit
         // under the primary key. The key with a zero byte would also read as altin if taken as a
         // C string. Taking either for the real one would give 7 or 9 in place of 50.
         json r = p.Ask("record")["record"];
         EXPECT_EQ(r["altin"], 50);
         EXPECT_EQ(r["dil"], 2);
         Oynanabilir(p);
       },
       [](const fs::path& veri) {
         // The three are the two blob keys and the text with a zero byte inside.
         EXPECT_EQ(Scalar(veri / "record.db",
                          "SELECT count(*) FROM record WHERE typeof(key) <> 'text' OR instr(key, "
                          "char(0)) > 0"),
                   3)
             << "the odd rows are left as they were";
       }},
      {"a write-ahead log whose database is gone",
       [olduruldu](const fs::path& veri) {
         olduruldu(veri);
         fs::remove(veri / "record.db");
       },
       {"write-ahead log"},
       Sonuc::Kenarda},
      {"the record removed while the game plays",
       kayit("('dil', 2), ('altin', 300)"),
       {"was removed"},
       Sonuc::Kalici,
       "data",
       {},
       [this](Process& p, const fs::path& veri) {
         Oynanabilir(p);
         // The open file lives on without a name, so writes to it would still succeed and be lost
         // at exit. One short step must be enough for the game to notice and create the record
         // again under its path.
         fs::remove(veri / "record.db");
         p.Ask("step 0.05");
         EXPECT_EQ(OnDisk(veri / "record.db"), p.Ask("record")["record"]) << "written anew at once";
         p.Ask("back");
         p.Ask("step 0.1");
         p.Ask("click Diller");
         EXPECT_TRUE(p.Ask("click ES")["ok"]);
       }},
      {"the data directory removed and made again while the game plays",
       kayit("('dil', 2), ('altin', 300)"),
       {"was removed"},
       Sonuc::Kalici,
       "data",
       {},
       [this, d](Process& p, const fs::path& veri) {
         Oynanabilir(p);
         fs::remove_all(veri);
         fs::create_directories(veri);
         // The second copy comes before the first is given a step, in a directory just made anew.
         // A lock on the old files went away with them, so the refusal cannot depend on those.
         IkinciReddedilir(veri, d / "ikinci.txt");
         p.Ask("step 0.05");
         EXPECT_EQ(OnDisk(veri / "record.db"), p.Ask("record")["record"]) << "written anew at once";
       }},
      {"the data directory renamed while the game plays",
       kayit("('dil', 2), ('altin', 300)"),
       {"was removed"},
       Sonuc::Kalici,
       "data",
       {},
       [this, d](Process& p, const fs::path& veri) {
         Oynanabilir(p);
         // The open files move along with the directory, and writes through them would land in
         // eski. The game must go by the path it was given, and the copy in eski must still hold
         // the language picked before the move.
         fs::rename(veri, d / "eski");
         IkinciReddedilir(veri, d / "ikinci.txt");
         p.Ask("step 0.05");
         EXPECT_EQ(OnDisk(veri / "record.db"), p.Ask("record")["record"]) << "written anew at once";
       },
       [d](const fs::path&) { EXPECT_EQ(OnDisk(d / "eski/record.db")["dil"], 4) << "the moved copy is whole"; }},
      {"one record hard-linked into two data directories",
       [d, kayit](const fs::path& veri) {
         kayit("('dil', 2)")(veri);
         fs::create_directories(d / "ikiz");
         // Both names lead to the same inode, so a lock tied to the directory alone would let two
         // sessions write one record. The second copy has to be refused although its --data-dir
         // differs.
         fs::create_hard_link(veri / "record.db", d / "ikiz/record.db");
       },
       {},
       Sonuc::Kalici,
       "data",
       {},
       [this, d](Process& p, const fs::path&) {
         p.Ask("scene");  // the first copy is up and holds the record
         IkinciReddedilir(d / "ikiz", d / "ikinci.txt");
         Oynanabilir(p);
       }},
      {"a record in another program's write transaction at start",
       [kayit, kilit](const fs::path& veri) {
         kayit("('dil', 2), ('altin', 300)")(veri);
         // Just before the game starts: reading the file here would let go of it.
         *kilit = std::make_unique<LockHolder>(veri / "record.db", false, true);
       },
       {"locked", "takes writes again"},
       Sonuc::Kalici,
       "data",
       {},
       sonraYazilir("altin", 300, [kilit](const fs::path&) { (*kilit)->Release(); })},
      {"a record held in exclusive locking mode at start",
       [this, kilit](const fs::path& veri) {
         Oynanmis(veri);
         *kilit = std::make_unique<LockHolder>(veri / "record.db", true, true);
       },
       {"locked", "takes writes again"},
       Sonuc::Kalici,
       "data",
       {},
       sonraYazilir("dil", 2, [kilit](const fs::path&) { (*kilit)->Release(); })},
      {"a record that cannot even be read at start, for a second and a half",
       [olduruldu, kilit](const fs::path& veri) {
         // The holder lets go by itself after 1500 ms, which is why nothing is left for `ac` to
         // do. The start has to outlast that time: only the line about waiting is expected, and
         // the progress is there at the first question.
         olduruldu(veri);
         *kilit = std::make_unique<LockHolder>(veri / "record.db", true, true, 1500);
       },
       {"waiting for"},
       Sonuc::Kalici,
       "data",
       {},
       sonraYazilir("dil", 2, [](const fs::path&) {})},
      {"a record that cannot be read for longer than the game waits at start",
       [olduruldu, kilit](const fs::path& veri) {
         // 6500 ms outlast the wait at start, so this session begins without the record and has to
         // take it up later. Nothing it did meanwhile may replace the saved language.
         olduruldu(veri);
         *kilit = std::make_unique<LockHolder>(veri / "record.db", true, true, 6500);
       },
       {"waiting for", "cannot read the record", "can be read now"},
       Sonuc::Kalici,
       "data",
       {},
       [this](Process& p, const fs::path&) {
         EXPECT_EQ(p.Ask("record")["record"].count("dil"), 0u) << "started without the record";
         EXPECT_EQ(p.Ask("scene")["scene"], scene::kLanguages) << "as a first launch would";
         // Once the lock is gone, the game goes on from the record.
         const auto sinir = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         // The lock ends by the real clock and the game moves on only in steps, so the loop sleeps
         // and then gives it a short frame each time. Ten seconds leave room beyond the 6.5 of the
         // lock, and a failure ends in the checks below rather than in an endless loop.
         while (p.Ask("record")["record"].value("dil", 0) != 2 && std::chrono::steady_clock::now() < sinir) {
           std::this_thread::sleep_for(std::chrono::milliseconds(100));
           p.Ask("step 0.05");
         }
         EXPECT_EQ(p.Ask("record")["record"]["dil"], 2) << "the record's own progress";
         EXPECT_EQ(p.Ask("scene")["scene"], scene::kMainMenu) << "from the first screen";
         Oynanabilir(p);
       }},
      {"a read-only record made writable during play",
       [this](const fs::path& veri) {
         // Here the directory stays writable and the file does not; in the next row it is the
         // other way round. Both leave the record readable, and the game must find out by itself
         // when writing works again. The files are handed over first, since the mode for the owner
         // must apply to the user who plays.
         Oynanmis(veri);
         KimseninYap(veri);
         ::chmod((veri / "record.db").c_str(), 0400);
       },
       {"cannot write the record", "takes writes again"},
       Sonuc::Kalici,
       "data",
       Kimse(),
       sonraYazilir("dil", 2, [](const fs::path& veri) { ::chmod((veri / "record.db").c_str(), 0600); })},
      {"a read-only data directory made writable during play",
       [this](const fs::path& veri) {
         Oynanmis(veri);
         KimseninYap(veri);
         ::chmod(veri.c_str(), 0500);
       },
       {"cannot write the record", "takes writes again"},
       Sonuc::Kalici,
       "data",
       Kimse(),
       sonraYazilir("dil", 2, [](const fs::path& veri) { ::chmod(veri.c_str(), 0700); })},
      sinyalle("a SIGHUP while a value waits for a lock", SIGHUP),
      sinyalle("a SIGQUIT while a value waits for a lock", SIGQUIT),
      {"a score table of 50,000 boards",
       [kayit](const fs::path& veri) {
         kayit("('dil', 2)")(veri);
         ASSERT_EQ(Sql(veri / "record.db",
                       std::string(kSkorTablo) +
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                           "INSERT INTO scores(board, score) SELECT 'board' || i, i FROM n;"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                           "INSERT INTO scores(board, score) SELECT 'big', 1000 - i FROM n;"),
                   "");
       },
       {},
       Sonuc::Kalici,
       "data",
       {},
       nullptr,
       [](const fs::path& veri) {
         // Trimming must leave the boards that are not over-full alone: each of the 50,000 has a
         // single score.
         EXPECT_EQ(Scalar(veri / "record.db", "SELECT count(*) FROM scores WHERE board LIKE 'board%'"), 50000);
         // The 300 scores run from 999 down to 700 in the order they were added, so the newest is
         // also the worst. The best hundred and that newest one make 101.
         EXPECT_EQ(Scalar(veri / "record.db", "SELECT count(*) FROM scores WHERE board = 'big'"), 101)
             << "an over-full board keeps its best and its newest";
       }},
      {"another program's database moved over the record, a frame, then a kill",
       [this, d](const fs::path& veri) {
         // This earlier session reports into a file of its own, because the row expects the
         // session that follows it to be silent on err.
         Process p({"--data-dir", veri.string(), "--seed", "4"}, {}, (d / "ilk.txt").string());
         p.Ask("click EN");
         p.Ask("click Market");
         ASSERT_EQ(Sql(d / "baska.db", kFotograflar), "");
         const std::string yabanci = Oku(d / "baska.db");
         // The rename swaps the directory entry while the game still has the old file open. From
         // here its path leads to the other database.
         fs::rename(d / "baska.db", veri / "record.db");
         p.Ask("step 0.05");
         EXPECT_EQ(OnDisk(veri / "record.db")["dil"], 2) << "written anew at once";
         p.Kill();
         EXPECT_NE(Oku(d / "ilk.txt").find("replaced"), std::string::npos) << Oku(d / "ilk.txt");
         auto kotu = KotuDosyalar(veri);
         ASSERT_EQ(kotu.size(), 1u);
         EXPECT_EQ(Oku(kotu[0]), yabanci) << "the other database is kept as it was";
         fs::create_directories(d / "kenar");
         // Taken out of the data directory because the loop allows no bad file there for a record
         // that is used.
         fs::rename(kotu[0], d / "kenar/baska.db");
       },
       {},
       Sonuc::Kalici,
       "data",
       {},
       [this](Process& p, const fs::path&) {
         EXPECT_EQ(p.Ask("record")["record"]["dil"], 2) << "the progress is there";
         Oynanabilir(p);
       }},
      {"another program's database moved over the record, then a kill at once",
       [d](const fs::path& veri) {
         Process p({"--data-dir", veri.string(), "--seed", "4"});
         p.Ask("click EN");
         p.Ask("click Market");
         ASSERT_EQ(Sql(d / "baska.db", kFotograflar), "");
         fs::rename(d / "baska.db", veri / "record.db");
         p.Kill();
         // The kill leaves the game's -wal beside a database it does not belong to. The check
         // makes sure the log is not empty, so the next start really meets the mismatched pair and
         // has to move both.
         ASSERT_GT(fs::file_size(veri / "record.db-wal"), 0u);
       },
       {"it holds table photos"},
       Sonuc::Kenarda},
      {"another program's database in WAL mode, all of it in its -wal",
       [](const fs::path& veri) { ASSERT_EQ(SqlInWal(veri / "record.db", kFotograflar), ""); },
       {"it holds table photos"},
       Sonuc::Kenarda},
      {"another program's database in WAL mode, part of it in its -wal",
       [](const fs::path& veri) {
         // The first photo is in the database file and the second only in the -wal, so both must
         // be moved together to keep the other program's data complete. The loop compares each
         // with its earlier bytes.
         ASSERT_EQ(Sql(veri / "record.db", kFotograflar), "");
         ASSERT_EQ(SqlInWal(veri / "record.db", "INSERT INTO photos(data) VALUES(randomblob(5000))"), "");
       },
       {"it holds table photos"},
       Sonuc::Kenarda},
      {"a data directory that cannot be listed, and a second copy",
       [this](const fs::path& veri) {
         // 0300 allows opening and creating files by name but not reading the list of names.
         // Neither the start nor the refusal of a second copy may depend on listing the directory.
         Oynanmis(veri);
         KimseninYap(veri);
         ::chmod(veri.c_str(), 0300);
       },
       {},
       Sonuc::Kalici,
       "data",
       Kimse(),
       [this, d](Process& p, const fs::path& veri) {
         p.Ask("scene");  // the first copy is up and holds the record
         IkinciReddedilir(veri, d / "ikinci.txt", Kimse());
         Oynanabilir(p);
       }},
  };
  // Only the window looks for its place itself (the driver alone keeps a
  // record in memory), and only a build with a window has one.
  if (POPQUIZ_WINDOW) {
    // The XDG rules have a relative path ignored, which leaves .local/share under HOME. The row
    // names that place as its directory, and the game gets no option telling it; a relative path
    // taken as it is would end up in baska, where the session starts.
    durumlar.push_back({"a relative XDG_DATA_HOME",
                        [d](const fs::path&) { fs::create_directories(d / "baska"); },
                        {"XDG_DATA_HOME"},
                        Sonuc::Kalici,
                        "ev/.local/share/popquiz",
                        Pencere(d / "baska", {"XDG_DATA_HOME=goreli", "HOME=" + (d / "ev").string()}),
                        nullptr,
                        [d](const fs::path&) {
                          EXPECT_FALSE(fs::exists(d / "baska/goreli")) << "nothing under the working directory";
                        },
                        nullptr,
                        false});
  }
  if (POPQUIZ_WINDOW && geteuid() == 0) {
    // Only a user without a passwd entry has no home to fall back on.
    durumlar.push_back(
        {"a relative HOME and no XDG_DATA_HOME, for a user with no home",
         [d](const fs::path&) {
           // Open to everyone, so that user 54321 could create files here. That goreli does not
           // appear is then the game's decision and not a matter of permissions.
           fs::create_directories(d / "baska");
           ::chmod((d / "baska").c_str(), 0777);
         },
         {"no absolute"},
         Sonuc::Dokunulmaz,
         "baska/goreli/.local/share/popquiz",
         [&] {
           // setpriv comes before env, so the change of user is done first and env and the game
           // both run as that user.
           std::vector<std::string> onek = {"setpriv", "--reuid=54321", "--regid=54321", "--clear-groups"};
           for (auto& a : Pencere(d / "baska", {"XDG_DATA_HOME=", "HOME=goreli"})) onek.push_back(a);
           return onek;
         }(),
         nullptr,
         [d](const fs::path&) {
           EXPECT_FALSE(fs::exists(d / "baska/goreli")) << "nothing under the working directory";
         },
         nullptr,
         false});
  }
  for (const Durum& c : durumlar) {
    SCOPED_TRACE(c.ad);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path veri = dir / c.altDizin;
    // A row whose set-up failed is passed over; the rest still run.
    const ::testing::TestResult& sonuc = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    // An ASSERT inside a lambda leaves just that lambda, and the test goes on after it. Counting
    // the results before and after the set-up shows whether this row failed, without blaming it
    // for failures of earlier rows.
    const int parcalar = sonuc.total_part_count();
    c.hazirla(veri);
    bool kuruldu = true;
    for (int i = parcalar; i < sonuc.total_part_count(); ++i) kuruldu &= !sonuc.GetTestPartResult(i).fatally_failed();
    if (!kuruldu) continue;
    // A dash stands for anything that is not a regular file: missing, a pipe or a directory.
    // Reading a pipe would block the test itself.
    auto bak = [&](const char* k) { return fs::is_regular_file(veri / k) ? Oku(veri / k) : std::string("-"); };
    const std::string once = bak("record.db"), onceWal = bak("record.db-wal");
    // The lock is taken only after the copies above were read. File locks of this kind belong to
    // the process, and closing any descriptor of the file drops them, so a plain read of the
    // record while it is held would release it early.
    if (*kilit) {
      (*kilit)->Take();
      ASSERT_TRUE((*kilit)->tutuyor());
    }
    json sonKayit;
    {
      std::vector<std::string> args = {"--seed", "6"};
      // Without the option the game must come to the row's directory by itself; the checks below
      // still look there.
      if (c.veriSecenegi) args.insert(args.end(), {"--data-dir", veri.string()});
      Process p(args, c.onek, err.string(), c.veriSecenegi);
      if (c.oyna) {
        c.oyna(p, veri);
      } else {
        Oynanabilir(p);
      }
      // A bitir of its own must see the process to its end as well as return the values, because
      // the files are read straight after.
      if (c.bitir) {
        sonKayit = c.bitir(p, veri);
      } else {
        sonKayit = p.Ask("record")["record"];
        p.Ask("quit");
        EXPECT_EQ(p.Wait(), 0);
      }
    }
    // Frees the record before it is opened below, and empties the shared slot so that the next row
    // does not take a lock it never asked for.
    kilit->reset();
    auto satirlar = Satirlar(err);
    SatirlarBekleneni(satirlar, c.satirlar, c.ad);
    auto kotu = KotuDosyalar(veri);
    if (c.sonuc == Sonuc::Kenarda) {
      EXPECT_TRUE(!satirlar.empty() &&
                  satirlar[0].find("it was moved to " + veri.string() + "/record.db.bad-") != std::string::npos)
          << (satirlar.empty() ? "no line" : satirlar[0]);
      // Other bad files may be there, such as the four the first row puts in place. Only the one
      // with the bytes of the original record counts, and there must be exactly one.
      int ayni = 0;
      for (auto& k : kotu)
        if (Oku(k) == once) {
          ++ayni;
          if (onceWal != "-") {
            EXPECT_EQ(Oku(k.string() + "-wal"), onceWal) << "the -wal moved with it";
          }
        }
      // A -wal alone, its database gone, is kept alone.
      if (once == "-")
        for (auto& e : fs::directory_iterator(veri))
          if (e.path().filename().string().rfind("record.db.bad-", 0) == 0 && Oku(e.path()) == onceWal) ++ayni;
      EXPECT_EQ(ayni, 1) << "one bad file holds the record as it was";
    } else {
      EXPECT_TRUE(kotu.empty());
    }
    if (c.sonuc == Sonuc::Dokunulmaz) {
      EXPECT_EQ(bak("record.db"), once);
      EXPECT_EQ(bak("record.db-wal"), onceWal);
    } else {
      // SQLite's own path limit keeps the test from reading a very long one.
      if (veri.string().size() < 400) {
        EXPECT_EQ(OnDisk(veri / "record.db"), sonKayit) << "every value of the session is on disk";
      }
      // A session in a new process reads the record the way a player would meet it. For the path
      // too long to be read by the test this is the only check that the values were saved.
      Process p({"--data-dir", veri.string()});
      EXPECT_EQ(p.Ask("record")["record"], sonKayit) << "and the next session finds it";
    }
    if (c.sonra) c.sonra(veri);
  }
}

TEST_F(StoreFaults, ASecondCopyOnTheSameRecordSaysSoAndLeavesTheFirstPlaying) {
  const std::string veri = (dir / "data").string();
  Process birinci({"--data-dir", veri, "--seed", "1"});
  // The answer shows that the first copy is up and holds the record before the second one starts;
  // otherwise either of them could be the one refused.
  EXPECT_TRUE(birinci.Ask("click EN")["ok"]);
  {
    Process ikinci({"--data-dir", veri}, {}, err.string());
    int durum = ikinci.Wait();
    EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) != 0) << durum;
    auto satirlar = Satirlar(err);
    ASSERT_EQ(satirlar.size(), 1u);
    EXPECT_NE(satirlar[0].find("already running with the record in " + veri), std::string::npos) << satirlar[0];
  }
  // Read while the first copy still plays, so the language must already be on disk and not wait
  // for the exit.
  EXPECT_EQ(OnDisk(dir / "data/record.db")["dil"], 2) << "the second copy wrote nothing";
  Oynanabilir(birinci);
  birinci.Ask("quit");
  EXPECT_EQ(birinci.Wait(), 0);
  Process sonraki({"--data-dir", veri});
  EXPECT_EQ(sonraki.Ask("record")["record"]["dil"], 4) << "once the first has gone, the record is free";
}

// Another program holds a write transaction on the record while the player
// earns gold; nothing waits for it, and nothing is lost once it lets go.
TEST_F(StoreFaults, ALockedRecordIsSavedOnceTheLockIsGone) {
  Oynanmis();
  const fs::path db = dir / "data/record.db";
  // The three rounds go on with the same record, each from what the one before left on disk. The
  // check that disk and session differ therefore needs every round to change some value while the
  // lock is held.
  for (int kapanis : {0, 1, 2}) {  // released while playing, during the exit's wait, never
    SCOPED_TRACE(kapanis);
    Process p({"--data-dir", (dir / "data").string(), "--seed", "3", "--ads", "never"}, {}, err.string());
    // Waits until the game has the record open. A lock taken earlier would test a start on a
    // locked record, which has its own row above.
    p.Ask("scene");
    auto kilit = std::make_unique<LockHolder>(db);
    ASSERT_TRUE(kilit->tutuyor());
    p.Ask("click OyunModu");
    p.Ask("click Leveller");
    p.Ask("click Level1");
    for (int i = 0; i < 6; ++i) {
      // Goes through A, B, C, D, A, B, so that not every question gets the same answer.
      p.Ask(std::string("click ") + "ABCD"[i % 4]);
      p.Ask("step 0.6");
      p.Ask("click SonrakiSoru");
    }
    json kayit = p.Ask("record")["record"];
    EXPECT_EQ(kayit["level"], 1);
    EXPECT_NE(OnDisk(db), kayit) << "nothing could be written yet";
    if (kapanis == 0) {
      kilit->Release();
      // One short frame and no new value: the game must try the waiting values again by itself,
      // not just when the next one comes.
      p.Ask("step 0.05");
      EXPECT_EQ(OnDisk(db), kayit) << "saved with no further write";
      p.Ask("quit");
      p.Wait();
    } else {
      // Send does not wait for an answer as Ask does. The test has to stay free to release the
      // lock while the game is still trying to save on its way out.
      p.Send("quit");
      // 300 ms fall within the time the exit waits for the lock and 2600 ms beyond it. For the
      // game the last round is a lock that never goes away, and it must name the lost values
      // instead of hanging.
      std::this_thread::sleep_for(std::chrono::milliseconds(kapanis == 1 ? 300 : 2600));
      kilit->Release();
      p.Wait();
      // Read after the process has ended, because the line about unsaved values is written on the
      // way out.
      auto satirlar = Satirlar(err);
      bool adlandi = false;
      for (auto& l : satirlar) adlandi |= l.find("could not be saved before exit: ") != std::string::npos;
      if (kapanis == 1) {
        EXPECT_EQ(OnDisk(db), kayit) << "saved while the exit waited";
        EXPECT_FALSE(adlandi);
      } else {
        EXPECT_TRUE(adlandi) << "the values the lock kept back are named";
      }
    }
  }
}

}  // namespace
