// A small reader and writer of INI files in the manner of the classic profile
// functions: sections and keys are found without regard to case, values are
// trimmed of surrounding blanks (and of one pair of enclosing double quotes), and
// writing a key back keeps every other line of the file, comments included.
// Texts are bytes (ANSI); nothing here knows about Qt.
#pragma once

#include <string>
#include <vector>

namespace qorvel {

class FichierIni {
public:
    FichierIni() = default;
    // Reads the file; a missing file gives an empty one (run-time error only when
    // an existing file cannot be read).
    void Charger(const std::string& chemin);
    // Parses a whole text (for tests and for Charger).
    void DefinirTexte(const std::string& texte);
    std::string Texte() const;
    // Writes the file (creating its folder), atomically.
    void Sauver(const std::string& chemin) const;

    bool Existe(const std::string& section, const std::string& cle) const;
    std::string LireChaine(const std::string& section, const std::string& cle, const std::string& defaut) const;
    // Leading sign and digits of the value; a present value without digits reads 0.
    long long LireEntier(const std::string& section, const std::string& cle, long long defaut) const;
    // Replaces the first entry of the key in place, or adds it at the end of its
    // section, or adds the section at the end of the file.
    void EcrireChaine(const std::string& section, const std::string& cle, const std::string& valeur);

private:
    std::vector<std::string> lignes_;
    bool crlf_ = false;
    bool bom_ = false; // the text began with a UTF-8 byte order mark, kept on writing
    // Index of the line of the key, or -1; fin gets the index after the section's
    // last non-empty line (or -1 when the section is missing).
    int Chercher(const std::string& section, const std::string& cle, int* fin) const;
};

} // namespace qorvel
