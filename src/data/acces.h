// One program at a time on a game, and the commit of an evaluation's files.
//
// Every command that writes a game holds its lock (a lock on the file
// <game>.QOR.verrou beside the game file) from before it reads the game file
// until its last file is in place; another program is refused meanwhile.
//
// An evaluation writes the game file and, with it, files that must agree with it:
// the names file, the turn's received-messages files and the two logs. The game
// file is the one commit point: each other file's new content is first written
// beside it, a note (<game>.QOR.encours) then lists them with what the new game
// file holds, the game file is replaced, and only then do the others take their
// places. A program stopped on the way leaves the note: whoever takes the lock
// next finishes the work when the game file is the new one, and undoes it
// otherwise. The note ends with a check of its own bytes: one that cannot be read
// or fails its check is never acted on as if it were whole; it is set aside
// (<game>.QOR.encours.illisible) and a message says what was done.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace qorvel {

class TFichierAtomique;

// The game's lock for the object's life. nomFichier is what the store takes (the
// game path without extension). Within one program the lock is shared: a command
// that holds it can call others that take it again. Whoever takes it first in a
// program finishes or undoes what a stopped evaluation left (RecupererPartie),
// then removes what stopped writes left in the folder (NettoyerTemporaires). The
// recovery's messages come while the lock is held: a command holds them back
// until it releases the lock (MessagesApresLeVerrou).
class TVerrouPartie {
public:
    explicit TVerrouPartie(const std::string& nomFichier);
    ~TVerrouPartie();
    TVerrouPartie(const TVerrouPartie&) = delete;
    TVerrouPartie& operator=(const TVerrouPartie&) = delete;
    // False when another program holds the game.
    bool Tenu() const { return tenu_; }
    // Tenu(); when false, shows why.
    bool Obtenu() const;

private:
    bool tenu_ = false;
    std::string cle_;
};

// Before a command reads a game (its opening, a report run, a data-file run, the
// map, the mail): takes its lock for a moment when no other program holds it, so
// that what a stopped evaluation left is finished or undone before anything is
// read; nothing without a game file (the read says why). What the recovery says
// and a failure are shown once the lock is released, never thrown.
void RemettreEnOrdre(const std::string& nomFichier);

// The message a command refused for want of the lock shows.
std::string MessagePartieOccupee();

// Finishes or undoes what an evaluation stopped between its first write and its
// last one has left beside the game file cheminPartie (with .QOR): by what the game
// file holds. True when there was something to do. Only regular files of the
// temporary form beside their targets are put in place or dropped, only regular
// files are removed, never through a link, and never the game file, its note or
// its lock; what a note asks beyond that is shown. A note that cannot be read is
// set aside and nothing is put in place or removed; a damaged one is set aside
// once what its readable lines allow is finished. Either way the temporary files
// as old as the note stay while it is set aside, and a message names the files
// they stand beside and what could not be done. A file that cannot be put in
// place or removed is a run-time error, once the note is gone. The caller holds
// the game's lock.
bool RecupererPartie(const std::string& cheminPartie);

// Removes from dossier the temporary files of the atomic writes
// (EstNomTemporaire: this program's form only) last changed before `avant`, but
// none that a live writer holds nor any that a note of a game of that folder
// still lists (nothing at all while one of those notes cannot be read), nor any
// as old as a note set aside that is not whole. Every first taking of a game's
// lock in a program calls it.
void NettoyerTemporaires(const std::string& dossier, const timespec& avant);

// The commit of an evaluation. Ecrire, Confier and Effacer take the files in
// order; Annoncer (called with the game file's new content just before it
// replaces the old one) writes the note; Achever, once the game file is in place,
// puts every file in its place and removes the note. Destroyed otherwise, it puts
// the files in place when the game file holds the announced content and leaves
// them all as they were when not. The files are in the game file's folder.
class TValidationPartie {
public:
    explicit TValidationPartie(const std::string& cheminPartie);
    ~TValidationPartie();
    TValidationPartie(const TValidationPartie&) = delete;
    TValidationPartie& operator=(const TValidationPartie&) = delete;

    // The new content of chemin, written now beside it.
    void Ecrire(const std::string& chemin, const std::string& contenu);
    // A file written piece by piece by its owner: made whole now, put in place
    // with the others. When the game file is not replaced it goes back to its
    // owner, who may still put it in place or abandon it.
    void Confier(TFichierAtomique& fichier);
    // chemin is removed with the commit.
    void Effacer(const std::string& chemin);
    // partie, when given, holds that content in its temporary file (written,
    // not yet renamed): it reaches the disk with the note and the other files.
    void Annoncer(const std::string& nouveauContenu, TFichierAtomique* partie = nullptr);
    // Every file is tried; the text of those that could not follow (the turn is
    // stored all the same), empty when none.
    std::string Achever();
    // The game file was not replaced: the files written here are removed.
    void Abandonner();

private:
    struct Element;
    // Brings the files written beside (and the note and the game file, when
    // given) to the disk together.
    void Durcir(TFichierAtomique* note, TFichierAtomique* partie);
    std::string partie_, note_;
    std::vector<Element> elements_;
    std::vector<std::unique_ptr<TFichierAtomique>> propres_;
    bool annonce_ = false, fini_ = false;
    unsigned long long taille_ = 0, empreinte_ = 0;
};

} // namespace qorvel
