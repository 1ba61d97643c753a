// The road over SMTP (libcurl): the header fields of a mail, one mail's transfer,
// and the report send.
#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <future>
#include <memory>

#include "../data/codepage.h"
#include "../data/platform.h"
#include "../data/progress.h"
#include "courrier.h"
#include "courrier_commun.h"

namespace qorvel {

using namespace courrier;

namespace {

std::string Base64(const std::string& s) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string r;
    size_t i = 0;
    for (; i + 2 < s.size(); i += 3) {
        unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8 | (unsigned char)s[i + 2];
        r += t[v >> 18];
        r += t[(v >> 12) & 63];
        r += t[(v >> 6) & 63];
        r += t[v & 63];
    }
    if (i < s.size()) {
        unsigned v = (unsigned char)s[i] << 16;
        if (i + 1 < s.size()) v |= (unsigned char)s[i + 1] << 8;
        r += t[v >> 18];
        r += t[(v >> 12) & 63];
        r += i + 1 < s.size() ? t[(v >> 6) & 63] : '=';
        r += '=';
    }
    return r;
}

} // namespace

// ---- Header fields.

bool ServeurSMTPValide(const std::string& s) {
    size_t deuxPoints = s.find(':');
    std::string hote = s.substr(0, deuxPoints);
    if (hote.empty() || hote.size() > 253 || hote.front() == '-' || hote.front() == '.') return false;
    for (char c : hote)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
    if (deuxPoints == std::string::npos) return true;
    std::string port = s.substr(deuxPoints + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    int n = std::stoi(port);
    return n >= 1 && n <= 65535;
}

std::string EncoderEntete(const std::string& texte) {
    const std::string ansi = OterControles(texte);
    bool simple = true;
    for (unsigned char c : ansi) simple = simple && Imprimable(c);
    if (simple) return ansi;
    // Encoded words of at most 75 characters, never cutting a character in two.
    const std::string u = AnsiVersUtf8(ansi);
    std::string r;
    size_t i = 0;
    while (i < u.size()) {
        size_t fin = i;
        while (fin < u.size()) {
            size_t suivant = fin + 1;
            while (suivant < u.size() && (static_cast<unsigned char>(u[suivant]) & 0xC0) == 0x80) ++suivant;
            if (suivant - i > 45) break;
            fin = suivant;
        }
        if (fin == i) fin = i + 1;
        if (!r.empty()) r += ' ';
        r += "=?UTF-8?B?" + Base64(u.substr(i, fin - i)) + "?=";
        i = fin;
    }
    return r;
}

std::string AdresseAffichee(const std::string& nomLu, const std::string& adresse) {
    const std::string nom = OterControles(nomLu);
    if (nom.empty()) return "<" + adresse + ">";
    bool simple = true;
    for (unsigned char c : nom) simple = simple && Imprimable(c);
    if (!simple) return EncoderEntete(nom) + " <" + adresse + ">";
    std::string q = "\"";
    for (char c : nom) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\" <" + adresse + ">";
}

std::string ParametreNomFichier(const std::string& nomLu) {
    const std::string nom = AnsiVersUtf8(OterControles(CheminAffiche(nomLu)));
    bool jeton = !nom.empty();
    for (unsigned char c : nom)
        jeton = jeton && Imprimable(c) && c != ' ' &&
                std::string_view("()<>@,;:\\\"/[]?=").find(static_cast<char>(c)) == std::string_view::npos;
    if (jeton) return "filename=\"" + nom + "\"";
    static const char* hex = "0123456789ABCDEF";
    std::string r = "filename*=UTF-8''";
    for (unsigned char c : nom) {
        if (std::isalnum(c) || std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos) {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

// ---- One mail's transfer.

namespace {

std::string DateMail() {
    static const char* jours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* mois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = std::time(nullptr);
    std::tm g{};
    ::gmtime_r(&t, &g);
    char buf[64];
    std::snprintf(buf, sizeof buf, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", jours[g.tm_wday], g.tm_mday,
                  mois[g.tm_mon], g.tm_year + 1900, g.tm_hour, g.tm_min, g.tm_sec);
    return buf;
}

struct Lecture {
    const std::string* texte;
    size_t pos = 0;
};

size_t LireMail(char* buf, size_t taille, size_t n, void* u) {
    auto* l = static_cast<Lecture*>(u);
    size_t reste = l->texte->size() - l->pos;
    size_t k = std::min(reste, taille * n);
    std::memcpy(buf, l->texte->data() + l->pos, k);
    l->pos += k;
    return k;
}

struct Listes {
    curl_slist* s = nullptr;
    ~Listes() { curl_slist_free_all(s); }
    bool Ajouter(const std::string& t) {
        curl_slist* n = curl_slist_append(s, t.c_str());
        if (!n) return false;
        s = n;
        return true;
    }
};

bool CurlPret() {
    static const bool init = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return init;
}

// The sockets of one transfer, opened and closed through these callbacks so that
// only a socket libcurl still holds is ever shut down.
struct Prises {
    std::vector<curl_socket_t> ouvertes;
    // Shut both ways: whatever libcurl then sends or waits for fails at once.
    void Couper() const {
        for (curl_socket_t s : ouvertes) ::shutdown(s, SHUT_RDWR);
    }
};
curl_socket_t OuvrirPrise(void* u, curlsocktype, curl_sockaddr* a) {
    curl_socket_t s = ::socket(a->family, a->socktype | SOCK_CLOEXEC, a->protocol);
    if (s != CURL_SOCKET_BAD) static_cast<Prises*>(u)->ouvertes.push_back(s);
    return s;
}
int FermerPrise(void* u, curl_socket_t s) {
    std::erase(static_cast<Prises*>(u)->ouvertes, s);
    return ::close(s);
}

// The server's last reply lines ("550 5.1.1 unknown user"), as libcurl hands
// over each line it reads.
using Reponses = std::vector<std::string>;
using Horloge = std::chrono::steady_clock;
struct Dialogue {
    Reponses reponses;
    Prises* prises;
    bool enveloppe = false; // MAIL FROM has gone: the connection's phase is over
    // When the transfer began, and when a command, a reply or data last went
    // either way (QUIT aside, which only comes once the wait is over).
    Horloge::time_point debut{}, derniere{};
};
int LireReponse(CURL*, curl_infotype type, char* data, size_t n, void* u) {
    auto& d = *static_cast<Dialogue*>(u);
    // QUIT's reply is never waited for (the server may have stopped answering,
    // and libcurl would wait for it as long as the delay): should libcurl send it
    // while the transfer's sockets are still open, they are shut down at once.
    if (type == CURLINFO_HEADER_OUT && std::string_view(data, n).starts_with("QUIT")) {
        d.prises->Couper();
        return 0;
    }
    if (type == CURLINFO_HEADER_OUT && std::string_view(data, n).starts_with("MAIL FROM")) d.enveloppe = true;
    if (type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT || type == CURLINFO_DATA_IN ||
        type == CURLINFO_DATA_OUT)
        d.derniere = Horloge::now();
    if (type != CURLINFO_HEADER_IN) return 0;
    auto& r = d.reponses;
    std::string l(data, n);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    if (l.empty()) return 0;
    if (r.size() == 16) r.erase(r.begin());
    r.push_back(l.substr(0, 200));
    return 0;
}

// The line of the reply whose code libcurl kept (a QUIT may have been answered
// since), else the last one.
std::string LigneDuCode(const Reponses& r, long code) {
    for (auto i = r.rbegin(); i != r.rend(); ++i)
        if (code > 0 && i->rfind(Dec(code), 0) == 0) return *i;
    return r.empty() ? "" : r.back();
}

// The whole transfer's bound, whatever the server does.
constexpr long DureeMaximale = 300;

// The limit that ended a transfer's wait.
enum class Limite { Connexion, Inactivite, Totale };

// libcurl's connect limit runs from the transfer's start to the end of the
// connection's phase (the TCP connection, the greeting, EHLO, STARTTLS); its
// response limit bounds each reply from the greeting on, and once the envelope
// (MAIL FROM) has begun it is left alone with the limit without progress; the
// whole transfer is bounded besides. The one that ran out is the one whose end
// lies nearest the moment the wait ended (fin): libcurl's own clock and ours
// differ by a few milliseconds, so no limit is told by an elapsed time being
// over it.
Limite LimiteEcoulee(CURL* c, const Dialogue& d, const DelaisSMTP& delais, Horloge::time_point fin) {
    curl_off_t connecte = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connecte);
    // No connection: no reply was waited for.
    if (connecte == 0) return Limite::Connexion;
    auto ecart = [fin](Horloge::time_point depuis, long secondes) {
        const auto d = fin - (depuis + std::chrono::seconds(secondes));
        return d < Horloge::duration::zero() ? -d : d;
    };
    Limite limite = Limite::Inactivite;
    auto plusPres = ecart(d.derniere, delais.Inactivite);
    if (!d.enveloppe && ecart(d.debut, delais.Connexion) < plusPres) {
        limite = Limite::Connexion;
        plusPres = ecart(d.debut, delais.Connexion);
    }
    if (ecart(d.debut, DureeMaximale) < plusPres) limite = Limite::Totale;
    return limite;
}

// Why a transfer failed, in French; the server's own reply when it refused.
std::string RaisonEchec(CURLcode r, long code, const std::string& reponseLue, const char* erreur,
                        const DelaisSMTP& delais, Limite limite) {
    const std::string reponse = OterControles(CheminAffiche(reponseLue));
    if (code >= 400)
        return A("le serveur a refusé : ") + (reponse.empty() ? A("code ") + Dec(code) : reponse);
    switch (r) {
    case CURLE_COULDNT_RESOLVE_HOST: return A("serveur SMTP inconnu");
    case CURLE_COULDNT_CONNECT: return A("connexion impossible au serveur SMTP");
    case CURLE_OPERATION_TIMEDOUT: {
        const long delai = limite == Limite::Connexion    ? delais.Connexion
                           : limite == Limite::Inactivite ? delais.Inactivite
                                                          : DureeMaximale;
        if (reponse.empty()) return A("le serveur SMTP n'a pas répondu en ") + Dec(delai) + " s";
        const std::string quoi = limite == Limite::Connexion
                                     ? A("délai de connexion de ") + Dec(delai) + A(" s écoulé")
                                 : limite == Limite::Inactivite ? Dec(delai) + A(" s sans progression")
                                                                : A("envoi non terminé en ") + Dec(delai) + " s";
        return A("le serveur SMTP ne répond plus (") + quoi + A(" ; dernière réponse : ") + reponse + ")";
    }
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return A("la connexion au serveur SMTP a été coupée");
    case CURLE_WEIRD_SERVER_REPLY:
        return A("réponse inattendue du serveur SMTP") + (reponse.empty() ? "" : " : " + reponse);
    case CURLE_LOGIN_DENIED: return A("le serveur SMTP a refusé l'identification");
    case CURLE_READ_ERROR: return A("une pièce jointe n'a pas pu être lue");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_USE_SSL_FAILED: return A("la connexion chiffrée au serveur SMTP a échoué");
    default: break;
    }
    return A("échec de l'envoi (") + Utf8VersAnsi(erreur[0] ? erreur : curl_easy_strerror(r)) + ")";
}

} // namespace

IssueSMTP EnvoyerMailSMTP(const std::string& serveur, const MailSMTP& m, const DelaisSMTP& delais) {
    if (!CurlPret()) return {A("la bibliothèque de courrier n'a pas pu être initialisée")};
    // What the callbacks use outlives the handle: its connection is closed (and
    // its socket) when the handle goes.
    Prises prises;
    Dialogue dialogue{{}, &prises};
    std::unique_ptr<CURL, void (*)(CURL*)> h(curl_easy_init(), curl_easy_cleanup);
    if (!h) return {A("la bibliothèque de courrier n'a pas pu être initialisée")};
    std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(nullptr, curl_mime_free);
    char erreur[CURL_ERROR_SIZE] = "";
    const std::string url = "smtp://" + serveur;
    const std::string de = "<" + m.De + ">";
    Listes rcpt, entetes, entetesTexte;
    for (const auto& d : m.Destinataires) rcpt.Ajouter("<" + d + ">");
    entetes.Ajouter(DateMail());
    entetes.Ajouter("From: " + m.EnteteDe);
    entetes.Ajouter("To: " + m.EnteteA);
    entetes.Ajouter("Subject: " + m.Sujet);
    std::string brut;
    Lecture lecture{&brut};
    CURL* c = h.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.s);
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // A server that does not greet or does not answer EHLO fails after the connect
    // delay (or the delay without progress, when it is the shorter); one that
    // stops answering (or taking bytes) later in the dialogue after the delay
    // without progress; the whole transfer is bounded too.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, delais.Connexion);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, delais.Inactivite);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, delais.Inactivite);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, DureeMaximale);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erreur);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, OuvrirPrise);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &prises);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, FermerPrise);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &prises);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, LireReponse);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogue);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    if (m.Pieces.empty()) {
        // A plain message: the header lines, an empty line and the text.
        for (curl_slist* e = entetes.s; e; e = e->next) brut += std::string(e->data) + "\r\n";
        brut += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=windows-1252\r\n"
                "Content-Transfer-Encoding: 8bit\r\n\r\n" + m.Texte;
        curl_easy_setopt(c, CURLOPT_READFUNCTION, LireMail);
        curl_easy_setopt(c, CURLOPT_READDATA, &lecture);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    } else {
        mime.reset(curl_mime_init(c));
        curl_mimepart* texte = curl_mime_addpart(mime.get());
        curl_mime_data(texte, m.Texte.data(), m.Texte.size());
        curl_mime_type(texte, "text/plain; charset=windows-1252");
        curl_mime_encoder(texte, "quoted-printable");
        entetesTexte.Ajouter("Content-Disposition: inline");
        curl_mime_headers(texte, entetesTexte.s, 0);
        for (const auto& p : m.Pieces) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            if (curl_mime_filedata(part, p.Chemin.c_str()) != CURLE_OK)
                return {A("pièce jointe illisible : ") + CheminAffiche(p.Chemin)};
            curl_mime_type(part, p.Type.c_str());
            curl_mime_encoder(part, p.Type.rfind("text/", 0) == 0 ? "quoted-printable" : "base64");
            // The file's name as a reader decodes it, whatever its characters.
            const std::string nom = p.Chemin.substr(p.Chemin.rfind('/') + 1);
            curl_slist* disposition =
                curl_slist_append(nullptr, ("Content-Disposition: attachment; " + ParametreNomFichier(nom)).c_str());
            if (!disposition) return {A("mémoire insuffisante")};
            curl_mime_headers(part, disposition, 1);
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, entetes.s);
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    }
    dialogue.debut = dialogue.derniere = Horloge::now();
    CURLcode r = curl_easy_perform(c);
    const Horloge::time_point fin = Horloge::now();
    // The connection is closed without waiting for the reply to QUIT, which
    // libcurl sends when the handle goes and would wait for as long as the delay:
    // after a failed transfer that delay has just run out once; after a mail the
    // server has accepted, the mail is sent whatever the server makes of QUIT.
    prises.Couper();
    if (r == CURLE_OK) return {};
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    const bool sansReponse = r == CURLE_OPERATION_TIMEDOUT && code < 400;
    return {RaisonEchec(r, code, LigneDuCode(dialogue.reponses, code), erreur, delais,
                        LimiteEcoulee(c, dialogue, delais, fin)),
            sansReponse};
}

void EnvoiCRVersSMTP(const ContexteEnvoi& c, int joueur) {
    NettoyerMessagesEnAttente();
    auto tour = LireTourCourant(c);
    if (!tour) {
        ShowMessage("Erreur en lecture du tour");
        return;
    }
    const std::string emailArbitre = tour->EmailArbitre.str();
    const std::string nomArbitre = tour->NomArbitre.str();
    if (emailArbitre.empty()) {
        ShowMessage(A("Vous n'avez pas saisi votre adresse Email (Configuration réseau)"));
        return;
    }
    if (SansTexte(nomArbitre)) {
        ShowMessage(A("Vous n'avez pas saisi votre tel qu'il apparait dans le mail"));
        return;
    }
    if (c.ServeurSMTP.empty()) {
        ShowMessage(A("Vous n'avez pas saisi le nom du serveur SMTP à utiliser"));
        return;
    }
    if (!AdresseSimple(emailArbitre)) {
        ShowMessage(A("Votre adresse Email ") + Cite(emailArbitre) +
                    A(" n'est pas une adresse simple (Configuration réseau)"));
        return;
    }
    if (!ServeurSMTPValide(c.ServeurSMTP)) {
        // The window keeps the name as it was typed (UTF-8): it is quoted so.
        ShowMessage(A("Le nom du serveur SMTP ") + Cite(CheminAffiche(c.ServeurSMTP)) + A(" n'est pas valable"));
        return;
    }
    TChoixJoueurs choix;
    if (!ChoisirJoueurs(c, joueur, tour->NbJoueurs, choix)) {
        ShowMessage("Erreur dans EnvoiVersSMTP");
        return;
    }
    if (!CurlPret()) {
        ShowMessage(A("La bibliothèque de courrier n'a pas pu être initialisée"));
        return;
    }
    ProgressionOuverte garde;
    const std::vector<int> joueurs = Choisis(choix);
    Progression().Demarrer("Envoi des CR", 0, static_cast<int>(joueurs.size()), 1);
    Progression().PermettreAnnulation(true);
    const std::string de = AdresseAffichee(nomArbitre, emailArbitre);
    // Each transfer runs in a thread of its own while the window lives: a slow or
    // silent server only holds up the progress dialog, whose "Annuler" still works.
    // A server that let two transfers in a row wait out a limit has stopped
    // answering: each later one would cost a full limit too, the run stops.
    int sansReponse = 0;
    auto envoyer = [&c, &sansReponse](const MailSMTP& m) {
        auto envoi = std::async(std::launch::async, [&] { return EnvoyerMailSMTP(c.ServeurSMTP, m, c.Delais); });
        while (envoi.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) Progression().Patienter();
        const IssueSMTP r = envoi.get();
        sansReponse = r.SansReponse ? sansReponse + 1 : 0;
        if (sansReponse >= 2) throw ArretEnvoi{r.Raison, A("envoi arrêté, le serveur SMTP ne répond plus")};
        return r.Raison.empty() ? Issue::Partie() : Issue::Refus(r.Raison);
    };
    Bilan bilan;
    const std::string arret = EnvoyerAChacun(
        *tour, joueurs, "Envoi du CR du joueur ",
        [&](int p) {
            const std::string texte = EcrireFichiersJoueur(c, p, true);
            const TJoueur& j = tour->Joueurs[p];
            if (auto sans = SansMail(j)) return *sans;
            MailSMTP m;
            m.De = emailArbitre;
            m.EnteteDe = de;
            m.Destinataires.push_back(j.Email.str());
            m.EnteteA = AdresseAffichee(j.Pseudo.str(), j.Email.str());
            if (!j.Email2.str().empty()) {
                m.Destinataires.push_back(j.Email2.str());
                m.EnteteA += ", " + AdresseAffichee(j.Pseudo.str(), j.Email2.str());
            }
            m.Sujet = EncoderEntete(NomPartieAnsi(c.Partie) + A(" - Résultat du tour ") + Dec(c.Tour));
            m.Texte = texte;
            m.Pieces = {{TrouverFichier(NomDonnees(c, p)), "application/octet-stream"},
                        {TrouverFichier(NomRapport(c, p)), "text/plain; charset=windows-1252"}};
            return envoyer(m);
        },
        bilan);
    if (joueur == 0)
        EnvoyerCommande(*tour, arret, bilan, [&](const std::string& robot, const std::string& motDePasse) {
            MailSMTP m;
            m.De = emailArbitre;
            m.EnteteDe = de;
            m.Destinataires = {robot};
            m.EnteteA = "<" + robot + ">";
            m.Sujet = EncoderEntete("COMMANDE " + MajusculesAnsi(NomPartieAnsi(c.Partie)) + " " + motDePasse);
            m.Texte = "DEBUT\r\nFLUSH\r\nFIN\r\n";
            return envoyer(m);
        });
    Progression().Terminer();
    if (!bilan.Complet()) ShowMessage(bilan.Texte());
}

} // namespace qorvel
