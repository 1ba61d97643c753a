// The order-file reader on any text: every line is parsed, refused or passed
// over; nothing may raise, whatever the players sent.
#include <cstdlib>

#include "commun.h"
#include "data/codepage.h"
#include "data/ordres.h"
#include "engine/ordrefile.h"

using namespace qorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string partie = fuzz::Dossier().Fichier("FUZZ");
    // The naming orders write into the names file: it starts each input empty.
    fuzz::EcrireEntree("FUZZ.NOM", data, 0);
    const std::string doc = fuzz::EcrireEntree("FUZZ01.DOC", data, size);
    TContexteOrdres ctx;
    ctx.NbJoueurs = 8;
    ctx.NbMondes = 60;
    ctx.NbFlottes = 60;
    ctx.NomFichier = partie;
    try {
        LireFichierOrdres(doc, ctx);
    } catch (const RunTimeError& e) {
        // A player's text never stops the reading, unless the file holds more
        // lines than a turn stores (refused whole, nothing read).
        if (std::string(e.what()).rfind(A("Fichier d'ordres refusé : "), 0) != 0 || !TousLesOrdres().empty())
            std::abort();
        return 0;
    }
    for (const TOrdre& o : TousLesOrdres())
        if (o.Liste < 1 || o.Liste > NbListes || o.Erreur < 0 || o.Erreur > NbCodesErreur) std::abort();
    return 0;
}
