// SPDX-License-Identifier: MIT
#include "server/NameWords.h"

namespace srv {
namespace {

// Adjectives a player would be glad to be called, and animals; every pair
// fits in a name's 20 characters.
NameWords English() {
  // Each list holds 45 words, which makes 45 x 45 = 2025 pairs. The callers take the sizes from
  // the vectors, so words can be added or removed without touching other code. Neither list may
  // become empty, though: WordPair divides by the number of nouns and indexes the adjectives.
  NameWords w;
  // The views point at string literals, which live as long as the program, so the table can be
  // returned and copied without its words going stale. Leaving out the second field keeps feminine
  // false.
  for (std::string_view n :
       {"Otter",    "Fox",     "Owl",      "Badger", "Falcon",  "Panda",   "Tiger",   "Dolphin", "Rabbit",
        "Hedgehog", "Penguin", "Koala",    "Lynx",   "Heron",   "Beaver",  "Raven",   "Wolf",    "Bear",
        "Eagle",    "Seal",    "Squirrel", "Turtle", "Moose",   "Zebra",   "Giraffe", "Lemur",   "Parrot",
        "Gecko",    "Bison",   "Camel",    "Swan",   "Puffin",  "Walrus",  "Jaguar",  "Meerkat", "Salmon",
        "Sparrow",  "Stork",   "Yak",      "Llama",  "Cheetah", "Octopus", "Whale",   "Robin",   "Deer"})
    w.nouns.push_back({n});
  // The one form goes in both fields, so WordPair can choose by the noun's gender without asking
  // about the language. The longest words have 8 letters: "Fearless Hedgehog" is 8 + 1 + 8 = 17
  // characters, which leaves room for a space and a two-digit number when GenerateName needs one.
  for (std::string_view a :
       {"Brave",   "Swift",  "Clever",   "Happy",    "Calm",   "Bright", "Bold",   "Gentle", "Jolly",
        "Lucky",   "Mighty", "Quiet",    "Quick",    "Sunny",  "Witty",  "Wise",   "Merry",  "Noble",
        "Proud",   "Keen",   "Cosy",     "Daring",   "Eager",  "Fancy",  "Golden", "Humble", "Kind",
        "Lively",  "Nimble", "Plucky",   "Royal",    "Silver", "Steady", "Tidy",   "Zesty",  "Cheerful",
        "Curious", "Dapper", "Fearless", "Friendly", "Grand",  "Loyal",  "Mellow", "Polite", "Snappy"})
    w.adjectives.push_back({a, a});
  return w;
}

// Adjective first and no gender, as in English. Length is counted in characters and not bytes, so
// the two-byte letters cost nothing extra: "Şen Ayı" is 7 characters in 9 bytes.
NameWords Turkish() {
  NameWords w;
  // The longest nouns limit what can go with them. "Kaplumbağa" has 10 characters and leaves 9 for
  // the adjective; "Yaban Ördeği" has 12 with its inner space and leaves 7. That space needs no
  // special care, as WordPair only joins words.
  for (std::string_view n :
       {"Tilki",  "Baykuş", "Kaplan", "Yunus",      "Tavşan",  "Kirpi",        "Penguen", "Kartal",  "Kurt",
        "Ayı",    "Şahin",  "Sincap", "Kaplumbağa", "Zebra",   "Zürafa",       "Papağan", "Deve",    "Kuğu",
        "Ceylan", "Geyik",  "Leylek", "Serçe",      "Balina",  "Ahtapot",      "Panda",   "Koala",   "Vaşak",
        "Kunduz", "Martı",  "Aslan",  "Çita",       "Fok",     "Porsuk",       "Keçi",    "Kelebek", "Arı",
        "Kumru",  "Bülbül", "Turna",  "Sülün",      "Kanarya", "Yaban Ördeği", "Kedi",    "Köpek",   "Atmaca"})
    w.nouns.push_back({n});
  // Not every pair fits: "Alçakgönüllü Kaplumbağa" comes to 12 + 1 + 10 = 23 characters. It can
  // stay in the table, because GenerateName draws again when a name is over 20 and WordNameCount
  // leaves it out. "Alçakgönüllü Penguen" is exactly 20 and passes.
  for (std::string_view a :
       {"Cesur",   "Hızlı",     "Zeki",    "Mutlu",   "Sakin",    "Parlak",  "Yiğit",   "Nazik",        "Neşeli",
        "Şanslı",  "Güçlü",     "Sessiz",  "Çevik",   "Güneşli",  "Esprili", "Bilge",   "Şen",          "Soylu",
        "Gururlu", "Hevesli",   "Sevimli", "Atılgan", "İstekli",  "Şık",     "Altın",   "Alçakgönüllü", "İyi",
        "Canlı",   "Becerikli", "Yürekli", "Gümüş",   "Dengeli",  "Düzenli", "Keyifli", "Meraklı",      "Korkusuz",
        "Dost",    "Sadık",     "Yumuşak", "Kibar",   "Çalışkan", "Tatlı",   "Uyanık",  "Cömert",       "Usta"})
    w.adjectives.push_back({a, a});
  return w;
}

NameWords Spanish() {
  NameWords w;
  // WordPair reads this flag for the whole language, so a single adjective can't be given a place
  // of its own.
  w.adjectiveFirst = false;
  // The list type is spelled out because the compiler can't deduce one from nested braces. A noun
  // without a second value is masculine. The mark is about the adjective and not the article:
  // "Águila" goes with "el" but still takes the feminine form, as in "Águila Rápida".
  for (NameNoun n : std::initializer_list<NameNoun>{
           {"Zorro"},         {"Búho"},          {"Tigre"},         {"Delfín"},        {"Conejo"},
           {"Erizo"},         {"Pingüino"},      {"Águila", true},  {"Lobo"},          {"Oso"},
           {"Halcón"},        {"Ardilla", true}, {"Tortuga", true}, {"Cebra", true},   {"Jirafa", true},
           {"Loro"},          {"Camello"},       {"Cisne"},         {"Gacela", true},  {"Ciervo"},
           {"Cigüeña", true}, {"Gorrión"},       {"Ballena", true}, {"Pulpo"},         {"Panda"},
           {"Koala"},         {"Lince"},         {"Castor"},        {"Gaviota", true}, {"León"},
           {"Guepardo"},      {"Foca", true},    {"Tejón"},         {"Cabra", true},   {"Mariposa", true},
           {"Abeja", true},   {"Paloma", true},  {"Ruiseñor"},      {"Grulla", true},  {"Nutria", true},
           {"Llama", true},   {"Gata", true},    {"Perro"},         {"Jaguar"},        {"Morsa", true}})
    w.nouns.push_back(n);
  // Masculine first, feminine second; swapped, they would give "Zorro Lista". A word with one form
  // repeats it, since an empty field would leave "Cebra" with nothing but a trailing space. The
  // longest, "Afortunado", makes 8 + 1 + 10 = 19 characters with "Ruiseñor", so every pair here
  // fits in 20.
  for (NameAdjective a : std::initializer_list<NameAdjective>{{"Valiente", "Valiente"},   {"Veloz", "Veloz"},
                                                              {"Listo", "Lista"},         {"Feliz", "Feliz"},
                                                              {"Tranquilo", "Tranquila"}, {"Brillante", "Brillante"},
                                                              {"Audaz", "Audaz"},         {"Amable", "Amable"},
                                                              {"Alegre", "Alegre"},       {"Afortunado", "Afortunada"},
                                                              {"Fuerte", "Fuerte"},       {"Sereno", "Serena"},
                                                              {"Rápido", "Rápida"},       {"Soleado", "Soleada"},
                                                              {"Ingenioso", "Ingeniosa"}, {"Sabio", "Sabia"},
                                                              {"Noble", "Noble"},         {"Orgulloso", "Orgullosa"},
                                                              {"Curioso", "Curiosa"},     {"Elegante", "Elegante"},
                                                              {"Dorado", "Dorada"},       {"Humilde", "Humilde"},
                                                              {"Bondadoso", "Bondadosa"}, {"Vivaz", "Vivaz"},
                                                              {"Ágil", "Ágil"},           {"Plateado", "Plateada"},
                                                              {"Firme", "Firme"},         {"Atento", "Atenta"},
                                                              {"Intrépido", "Intrépida"}, {"Simpático", "Simpática"},
                                                              {"Leal", "Leal"},           {"Gentil", "Gentil"},
                                                              {"Cortés", "Cortés"},       {"Risueño", "Risueña"},
                                                              {"Astuto", "Astuta"},       {"Sensato", "Sensata"},
                                                              {"Genial", "Genial"},       {"Tenaz", "Tenaz"},
                                                              {"Osado", "Osada"},         {"Jovial", "Jovial"},
                                                              {"Cordial", "Cordial"},     {"Radiante", "Radiante"},
                                                              {"Alado", "Alada"},         {"Sonriente", "Sonriente"},
                                                              {"Campeón", "Campeona"}})
    w.adjectives.push_back(a);
  return w;
}

NameWords French() {
  NameWords w;
  w.adjectiveFirst = false;
  // Gender follows French and can't be copied from the Spanish list: "Águila" is feminine there
  // but "Aigle" masculine here, and the octopus goes the other way, "Pulpo" but "Pieuvre".
  for (NameNoun n : std::initializer_list<NameNoun>{
           {"Renard"},        {"Hibou"},        {"Tigre"},         {"Dauphin"},        {"Lapin"},
           {"Hérisson"},      {"Pingouin"},     {"Aigle"},         {"Loup"},           {"Ours"},
           {"Faucon"},        {"Écureuil"},     {"Tortue", true},  {"Zèbre"},          {"Girafe", true},
           {"Perroquet"},     {"Chameau"},      {"Cygne"},         {"Gazelle", true},  {"Cerf"},
           {"Cigogne", true}, {"Moineau"},      {"Baleine", true}, {"Pieuvre", true},  {"Panda"},
           {"Koala"},         {"Lynx"},         {"Castor"},        {"Mouette", true},  {"Lion"},
           {"Guépard"},       {"Phoque"},       {"Blaireau"},      {"Chèvre", true},   {"Abeille", true},
           {"Colombe", true}, {"Loutre", true}, {"Grue", true},    {"Marmotte", true}, {"Chouette", true},
           {"Belette", true}, {"Chat"},         {"Chien"},         {"Jaguar"},         {"Morse"}})
    w.nouns.push_back(n);
  // Both forms are written out because no single rule makes one from the other: "Joyeux" gives
  // "Joyeuse", "Vif" gives "Vive", "Gentil" gives "Gentille", and "Sage" stays. The feminine can
  // be the longer one, so it counts for the length: "Marmotte Courageuse" has 8 + 1 + 10 = 19
  // characters, and no pair here is longer.
  for (NameAdjective a : std::initializer_list<NameAdjective>{{"Courageux", "Courageuse"},
                                                              {"Rapide", "Rapide"},
                                                              {"Malin", "Maline"},
                                                              {"Joyeux", "Joyeuse"},
                                                              {"Calme", "Calme"},
                                                              {"Brillant", "Brillante"},
                                                              {"Audacieux", "Audacieuse"},
                                                              {"Aimable", "Aimable"},
                                                              {"Gai", "Gaie"},
                                                              {"Chanceux", "Chanceuse"},
                                                              {"Fort", "Forte"},
                                                              {"Serein", "Sereine"},
                                                              {"Vif", "Vive"},
                                                              {"Radieux", "Radieuse"},
                                                              {"Futé", "Futée"},
                                                              {"Sage", "Sage"},
                                                              {"Noble", "Noble"},
                                                              {"Fier", "Fière"},
                                                              {"Curieux", "Curieuse"},
                                                              {"Élégant", "Élégante"},
                                                              {"Doré", "Dorée"},
                                                              {"Modeste", "Modeste"},
                                                              {"Gentil", "Gentille"},
                                                              {"Agile", "Agile"},
                                                              {"Argenté", "Argentée"},
                                                              {"Habile", "Habile"},
                                                              {"Attentif", "Attentive"},
                                                              {"Intrépide", "Intrépide"},
                                                              {"Sympa", "Sympa"},
                                                              {"Loyal", "Loyale"},
                                                              {"Poli", "Polie"},
                                                              {"Rieur", "Rieuse"},
                                                              {"Astucieux", "Astucieuse"},
                                                              {"Sensé", "Sensée"},
                                                              {"Génial", "Géniale"},
                                                              {"Tenace", "Tenace"},
                                                              {"Hardi", "Hardie"},
                                                              {"Jovial", "Joviale"},
                                                              {"Cordial", "Cordiale"},
                                                              {"Souriant", "Souriante"},
                                                              {"Léger", "Légère"},
                                                              {"Paisible", "Paisible"},
                                                              {"Vaillant", "Vaillante"},
                                                              {"Espiègle", "Espiègle"},
                                                              {"Champion", "Championne"}})
    w.adjectives.push_back(a);
  return w;
}

}  // namespace

// Hands out a shared table by reference, so a caller looks words up without copying the vectors.
// The tables are const, which lets several threads read them at once.
const NameWords& WordsOf(Lang lang) {
  // All four are built together on the first call, whatever its language. C++ makes other threads
  // wait until a static local is ready, so no lock is needed here.
  static const NameWords tr = Turkish(), en = English(), es = Spanish(), fr = French();
  // With no default, a compiler that checks switches over enums can point out a language added to
  // Lang and forgotten here. English shares the last return with any value outside the enum, so
  // every path returns a table.
  switch (lang) {
    case Lang::kTr: return tr;
    case Lang::kEs: return es;
    case Lang::kFr: return fr;
    case Lang::kEn: break;
  }
  return en;
}

}  // namespace srv
