// Orders, the 21 order lists, the walk of a list and the error texts.
#include "ordres.h"

#include "codepage.h"

namespace qorvel {

// The order a list handler works on: ParcourirListe copies each order in before the handler runs
// and writes it back into the list afterwards, so the handler's edits are kept.
TOrdre OrdreCourant{};
// Set back to true before each handler call, so a handler that rejects an order only has to clear
// it for that one order.
bool OrdreValide = true;
Arr<std::vector<TOrdre>, 1, NbListes> ListeOrdres;
// Each cursor survives between walks, so a walk resumes where the last one stopped; only
// ViderListes and RembobinerListe put it back to 0.
Arr<size_t, 1, NbListes> CurseurListe{};

void ViderListes() {
    for (int l = 1; l <= NbListes; ++l) {
        ListeOrdres[l].clear();
        CurseurListe[l] = 0;
    }
}

// Arr indexes are checked, so an o.Liste outside 1..NbListes is a run-time error rather than a
// write outside the lists.
void AjouterOrdre(const TOrdre& o) { ListeOrdres[o.Liste].push_back(o); }

// An empty handler still walks the list: each order is copied out and back unchanged, and the
// cursor ends at the list's end.
void ParcourirListe(int liste, const std::function<void(int genre)>& handler) {
    std::vector<TOrdre>& l = ListeOrdres[liste];
    size_t& curseur = CurseurListe[liste];
    // The size is read again each round, so an order the handler appends to this same list is
    // walked in this same pass.
    while (curseur < l.size()) {
        // The handler works on a copy that is written back by index, so the write-back stays valid
        // even when an append from the handler moves the vector's storage.
        OrdreCourant = l[curseur];
        OrdreValide = true;
        if (handler) handler(OrdreCourant.Genre);
        l[curseur] = OrdreCourant;
        // curseur refers to the list's own entry in CurseurListe, so after the walk it stands at
        // size(); a second walk without RembobinerListe does nothing.
        ++curseur;
    }
}

void RembobinerListe(int liste) { CurseurListe[liste] = 0; }

// Concatenates lists 1..21 in list order, reserving the total first so the result grows only once.
std::vector<TOrdre> TousLesOrdres() {
    std::vector<TOrdre> tous;
    size_t n = 0;
    for (int l = 1; l <= NbListes; ++l) n += ListeOrdres[l].size();
    tous.reserve(n);
    for (int l = 1; l <= NbListes; ++l) tous.insert(tous.end(), ListeOrdres[l].begin(), ListeOrdres[l].end());
    return tous;
}

namespace {

// Built once, on the first call to TexteErreur, because it is a function-local static.
struct Textes {
    // Indexed by error code: text s[i] goes to t[i + 1], so the first text is code 1 and the last,
    // s[44], is code 45.
    std::string t[NbCodesErreur + 1]; // 0 and 46 stay empty
    Textes() {
        const char* s[] = {
            "L'auteur ne connait pas ce joueur",
            "L'auteur n''a pas la bonne classe",
            "L'auteur a déjà déclaré deux fois le Jihad",
            "L'auteur ne possède pas le monde",
            "L'auteur ne possède pas la flotte",
            "Les mondes ne sont pas connectés",
            "Pas assez de VI sur le monde",
            "Pas assez de VP sur le monde",
            "L'auteur ne peut se déclarer le Jihad",
            "La flotte n'a pas assez de vaisseaux",
            "La flotte n'est pas sur le monde",
            "Pas assez d'industries disponibles sur le monde",
            "Pas assez de population sur le monde",
            "La flotte ne contient pas assez de MP",
            "L'auteur ne possède pas le trésor",
            "Le trésor n'est pas sur une flotte",
            "L'auteur n'est pas chargeur",
            "Pas assez de MP sur le monde",
            "Les vaisseaux ont déjà reçu un ordre exclusif",
            "La flotte a déjà reçu un ordre exclusif",
            "Erreur de syntaxe",
            "La flotte ne transporte pas la BOMBE",
            "Le monde a déjà été pillé à ce tour",
            "Le monde n'a pas encore récupéré d'un pillage",
            "Le destinataire n'a pas la bonne classe",
            "La flotte ne contient pas assez de populations",
            "L'auteur ne possède pas les convertis",
            "Pas assez de populations sur le monde",
            "Pas assez de convertis sur le monde",
            "Pas assez de robots sur le monde",
            "La flotte ne contient pas assez de convertis",
            "La flotte ne contient pas assez  de robots",
            "Vous avez déjà la technologie maximale",
            "Vous depassez le seuil maximum de la technologie",
            "Le nombre de robots doit être pair",
            "Le nombre de robots doit être un multiple de 12",
            "La flotte n'a pas assez de VC",
            "Vous n'avez pas un niveau en DEP suffisant",
            "L'auteur n'est pas Pirate",
            "Cette catégorie d'espion n'existe pas",
            "Le monde est surpeuplé",
            "Ce monde n'existe pas",
            "Cette flotte n'existe pas",
            "Ce trésor n'existe pas",
            "Ce joueur n'existe pas",
        };
        // Holds the table to exactly NbCodesErreur - 1 = 45 texts, one for each code 1..45.
        static_assert(sizeof(s) / sizeof(s[0]) == NbCodesErreur - 1);
        for (int i = 0; i < NbCodesErreur - 1; ++i) t[i + 1] = A(s[i]);
    }
};

} // namespace

const std::string& TexteErreur(int code) {
    static const Textes textes;
    static const std::string vide;
    // A code outside 0..46 gets a shared empty string that lives as long as the program, so the
    // returned reference is always valid.
    if (code < 0 || code > NbCodesErreur) return vide;
    return textes.t[code];
}

} // namespace qorvel
