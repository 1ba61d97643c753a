/*
 * Keeps an INI file as its list of lines, so that a write changes only the line of its key and
 * keeps comments, order, byte order mark and line endings. Charger and DefinirTexte split the
 * text; Chercher finds a key's line inside a section; LireChaine and LireEntier parse that line;
 * EcrireChaine edits it or inserts a new one; Texte and Sauver join the lines back. Section and
 * key names are compared without case.
 */
#include "ini.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/atomique.h"
#include "data/platform.h"

namespace qorvel {

namespace {

std::string Rogner(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

bool EgalSansCasse(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name of a section line "[name]", or false when the line is no section line.
bool EstSection(const std::string& ligne, std::string* nom) {
    std::string t = Rogner(ligne);
    if (t.size() < 2 || t.front() != '[') return false;
    size_t f = t.find(']');
    if (f == std::string::npos) return false;
    *nom = Rogner(t.substr(1, f - 1));
    return true;
}

bool EstCommentaire(const std::string& ligne) {
    std::string t = Rogner(ligne);
    // Blank lines count as comments, so they never hold a key.
    return t.empty() || t[0] == ';';
}

} // namespace

void FichierIni::Charger(const std::string& chemin) {
    std::error_code ec;
    // A missing path or a directory gives an empty file rather than an error.
    if (!std::filesystem::is_regular_file(chemin, ec)) {
        DefinirTexte("");
        return;
    }
    DefinirTexte(LireFichier(chemin));
}

void FichierIni::DefinirTexte(const std::string& texte) {
    lignes_.clear();
    crlf_ = false;
    // Editors that save UTF-8 may put a byte order mark in front of the first
    // section, which would hide it.
    const std::string marque = "\xEF\xBB\xBF";
    bom_ = texte.compare(0, marque.size(), marque) == 0;
    std::string l;
    std::istringstream in(bom_ ? texte.substr(marque.size()) : texte);
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') {
            l.pop_back();
            // A single CRLF line is enough: Texte then ends every line with "\r\n". A last line
            // without a line feed gets one on output.
            crlf_ = true;
        }
        lignes_.push_back(l);
    }
}

std::string FichierIni::Texte() const {
    std::string r = bom_ ? "\xEF\xBB\xBF" : "";
    for (const auto& l : lignes_) r += l + (crlf_ ? "\r\n" : "\n");
    return r;
}

void FichierIni::Sauver(const std::string& chemin) const {
    std::filesystem::path p(chemin);
    if (p.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    EcrireFichierAtomique(chemin, Texte());
}

int FichierIni::Chercher(const std::string& section, const std::string& cle, int* fin) const {
    bool dedans = false;
    int trouve = -1;
    if (fin) *fin = -1;
    for (size_t i = 0; i < lignes_.size(); ++i) {
        std::string nom;
        if (EstSection(lignes_[i], &nom)) {
            dedans = EgalSansCasse(nom, section);
            // A section may appear more than once. The first matching key over all its occurrences
            // wins, and fin ends after the last non-blank line of the last occurrence (or after
            // its header when it is empty). Example: for "[A]", "x=1", "", "[B]", looking up y in
            // A returns -1 with fin 2, so a new key goes before the blank line.
            if (dedans && fin && *fin < 0) *fin = static_cast<int>(i) + 1;
            continue;
        }
        if (!dedans) continue;
        if (!Rogner(lignes_[i]).empty() && fin) *fin = static_cast<int>(i) + 1;
        if (EstCommentaire(lignes_[i]) || trouve >= 0) continue;
        size_t eq = lignes_[i].find('=');
        if (eq == std::string::npos) continue;
        if (EgalSansCasse(Rogner(lignes_[i].substr(0, eq)), cle)) trouve = static_cast<int>(i);
    }
    return trouve;
}

bool FichierIni::Existe(const std::string& section, const std::string& cle) const {
    return Chercher(section, cle, nullptr) >= 0;
}

std::string FichierIni::LireChaine(const std::string& section, const std::string& cle,
                                   const std::string& defaut) const {
    int i = Chercher(section, cle, nullptr);
    if (i < 0) return defaut;
    const std::string& l = lignes_[static_cast<size_t>(i)];
    std::string v = Rogner(l.substr(l.find('=') + 1));
    // Trimming comes before the quotes are removed, so spaces inside quotes stay: `"  a "` gives `
    // a `.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

long long FichierIni::LireEntier(const std::string& section, const std::string& cle, long long defaut) const {
    if (!Existe(section, cle)) return defaut;
    std::string v = LireChaine(section, cle, "");
    size_t i = 0;
    bool negatif = false;
    // One sign is read, then digits up to the first other character. "12abc" gives 12; an existing
    // key with an empty or non-numeric value gives 0, not defaut.
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) negatif = v[i++] == '-';
    long long r = 0;
    for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i) {
        r = r * 10 + (v[i] - '0');
        // The partial value is returned as it is: "99999999999" stops after ten digits at
        // 9999999999.
        if (r > 4000000000LL) break; // far beyond any value we keep; callers bound it
    }
    return negatif ? -r : r;
}

void FichierIni::EcrireChaine(const std::string& section, const std::string& cle, const std::string& valeur) {
    int fin = -1;
    int i = Chercher(section, cle, &fin);
    if (i >= 0) {
        // Keep the key as spelled in the file; only the value changes.
        std::string& l = lignes_[static_cast<size_t>(i)];
        // The value is written just after '=' and without quotes: "cle = 5" becomes "cle =7" for
        // the value 7.
        l = l.substr(0, l.find('=') + 1) + valeur;
        return;
    }
    std::string ligne = cle + "=" + valeur;
    if (fin >= 0) {
        lignes_.insert(lignes_.begin() + fin, ligne);
        return;
    }
    // A missing section is appended at the end, after one blank line unless the last line is
    // already blank.
    if (!lignes_.empty() && !Rogner(lignes_.back()).empty()) lignes_.push_back("");
    lignes_.push_back("[" + section + "]");
    lignes_.push_back(ligne);
}

} // namespace qorvel
