// SPDX-License-Identifier: MIT
#include "language/string_table.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct Row {
    int offset;
    QString french;
    QString english;
    QString german;
    QString dutch;
};

// The interface texts, exactly as the program shows them (mnemonics and
// trailing blanks included). Spanish and Italian have no texts.
const std::array<Row, 46>& rows()
{
    static const std::array<Row, 46> table{{
        {1, u"&Fichier"_s, u"&File"_s, u"&Datei"_s, u"&Bestand"_s},
        {2, u"&Quitter"_s, u"E&xit"_s, u"&Beenden"_s, u"&Verlaten"_s},
        {30, u"&Options"_s, u"&Options"_s, u"&Optionen"_s, u"&Opties"_s},
        {31, u"&Langue"_s, u"&Language"_s, u"&Sprache"_s, u"&Taal"_s},
        {32, u"&Français"_s, u"&French"_s, u"&Französisch"_s, u"&Frans"_s},
        {33, u"&Anglais"_s, u"&English"_s, u"&Englisch"_s, u"&Engels"_s},
        {34, u"&Espagnol"_s, u"&Spanish"_s, u"Spa&nisch"_s, u"&Spaans"_s},
        {35, u"A&llemand"_s, u"&German"_s, u"&Deutch"_s, u"&Duits"_s},
        {36, u"&Italien"_s, u"Italian"_s, u"&Italienish"_s, u"&Italiaan"_s},
        {37, u"&Néerlandais"_s, u"&Dutch"_s, u"&Niederlandisch"_s, u"&Nederlands"_s},
        {38, u"&A&jouter une application"_s, u"&Add a custom application"_s,
         u"&Anwendungen einstellen"_s, u"&Definieer uw eigen toepassingen"_s},
        {40, u"&Aide"_s, u"&Help"_s, u"&Hilfe"_s, u"&Help"_s},
        {41, u"&Aide"_s, u"&Help"_s, u"&Hilfe"_s, u"&Help"_s},
        {42, u"A &propos"_s, u"&About"_s, u"&Informationen über"_s, u"&Over"_s},
        {50, u"Changer d'&icone"_s, u"Change &icon"_s, u"Change &icon"_s, u"Change &icon"_s},
        {51, u"Changer la &cible"_s, u"Change &target"_s, u"Change &target"_s, u"Change &target"_s},
        {52, u"&Renommer"_s, u"&Rename"_s, u"&Rename"_s, u"&Rename"_s},
        {53, u"&Supprimer"_s, u"Remo&ve"_s, u"Remo&ve"_s, u"Remo&ve"_s},
        {120, u"DURovoz"_s, u"TAV - MENU"_s, u"DURovoz"_s, u"DURovoz "_s},
        {121, u"Répertoire de travail"_s, u"Working directory"_s, u"Arbeitsverzeichnis"_s,
         u"Werk-directory"_s},
        {122, u"Fonction non disponible dans cette version"_s,
         u"Feature unavailable in this version"_s, u"Funktion in dieser Version nicht vorhanden"_s,
         u"Nog niet beschikbaar in deze versie"_s},
        {123, u"Une erreur est survenue en lançant l'application"_s,
         u"An error occured when launching the application"_s,
         u"Fehler beim Starten der Anwendung"_s,
         u"Tijdens het starten van de toepassing is er een fout opgetreden"_s},
        {124,
         u"Pour que les applications s'exécutent correctement, il faut que le PATH contiennent leur chemin d'accès."_s,
         u"In order to have a successfull launch, applications access path must be contained in the PATH environment variable."_s,
         u"Für korrekte Ausführung muß der Befehl Path die Angabe des Programmpfads enthalten"_s,
         u"Om het programma sussesvol te kunnen starten, moet het pad van de toepassing in de PATH omgevingsvariabele zijn opgenomen."_s},
        {125, u"Le path actuel est: "_s, u"Actual PATH is: "_s, u"Aktueller Pfad:"_s,
         u"Het huidige PATH is: "_s},
        {126,
         u"Si vous avez suivi la procédure d'installation standard, le chemin d'accès aux applications est "_s,
         u"If you installed TAV with the INSTALL program, the access path is "_s,
         u"Wenn Sie die Standard-Installation durchgeführt haben ist der Programmpfad :"_s,
         u"Wanneer u TAV met het INSTALL programma installeerde, is het path"_s},
        {127,
         u"Si ce chemin d'accès ne figure pas dans le PATH, quittez Windows, mettez à jour le PATH et redémarrer Windows."_s,
         u"If the PATH does not contain this directory, exit Windows, update PATH and re-run Windows."_s,
         u"Ist der Programmpfad nicht im Befehl PATH angegeben, verlassen Sie Windows, ändern sie die Befehlzeile die PATH enthält, und starten Sie Windows erneut"_s,
         u"Wanneer deze directory niet in het Path is opgenomen, verlaat Windows, wijzig de PATH-instelling en herstartWindows."_s},
        {128, u"Une erreur est survenue en lisant le fichier INI"_s,
         u"An error occured when reading INI file"_s, u"Fehler beim lesen der INI-Datei"_s,
         u"Er is een fout opgetreden tijdens het lezen van het INI bestand"_s},
        {129, u"Vérifiez la valeur du PATH!"_s, u"Check the PATH value!"_s,
         u"Angaben in PATH überprüfen"_s, u"Controleer de waarde van het PATH !"_s},
        {135, u"Chemin"_s, u"Path"_s, u"Pfad"_s, u"Path"_s},
        {136, u"Nom"_s, u"Name"_s, u"Name"_s, u"Naam"_s},
        {137, u"&Parcourir"_s, u"&Browse"_s, u"&Lesen"_s, u"&Bladeren"_s},
        {138, u"&Annuler"_s, u"&Cancel"_s, u"&Abbrechen"_s, u"&Annuleren"_s},
        {139, u"&Ok"_s, u"&Ok"_s, u"&Ok"_s, u"&Ok"_s},
        {140, u"Définition d'une application"_s, u"Application definition"_s,
         u"Einstellung einer Anwendung"_s, u"Definitie toepassing"_s},
        {150, u"Fichier d'aide non disponible"_s, u"Help file not available"_s,
         u"Hilfe-Datei nicht vorhanden "_s, u"Help bestand niet beschikbaar"_s},
        {151, u"Ouvrir dans l'explorateur"_s, u"Open in windows explorer"_s,
         u"Open in windows explorer"_s, u"Open in windows explorer"_s},
        // Added: a settings file that cannot be read (%1 its path, %2 why).
        {160,
         u"Le fichier de réglages %1 ne peut pas être lu (%2). Durovoz utilise les réglages par défaut et ne les enregistrera pas."_s,
         u"The settings file %1 cannot be read (%2). Durovoz runs with its default settings and will not save them."_s,
         u"Die Einstellungsdatei %1 kann nicht gelesen werden (%2). Durovoz läuft mit den Standardeinstellungen und speichert sie nicht."_s,
         u"Het instellingenbestand %1 kan niet worden gelezen (%2). Durovoz gebruikt de standaardinstellingen en slaat ze niet op."_s},
        // Added: the catalogue's refusals.
        {161,
         u"Les 1000 numéros d'applications personnalisées sont tous utilisés. Supprimez une application avant d'en ajouter une autre."_s,
         u"All 1000 numbers for custom applications are in use. Remove an application before adding another."_s,
         u"Alle 1000 Nummern für eigene Anwendungen sind belegt. Entfernen Sie eine Anwendung, bevor Sie eine weitere hinzufügen."_s,
         u"Alle 1000 nummers voor eigen toepassingen zijn in gebruik. Verwijder een toepassing voordat u een nieuwe toevoegt."_s},
        {162, u"Le nom \"%1\" ne peut pas être enregistré : un nom ne doit pas contenir \";\"."_s,
         u"The name \"%1\" cannot be stored: a name may not contain \";\"."_s,
         u"Der Name \"%1\" kann nicht gespeichert werden: ein Name darf kein \";\" enthalten."_s,
         u"De naam \"%1\" kan niet worden opgeslagen: een naam mag geen \";\" bevatten."_s},
        {163, u"Le chemin \"%1\" ne peut pas être enregistré : un chemin ne doit pas contenir \";\"."_s,
         u"The path \"%1\" cannot be stored: a path may not contain \";\"."_s,
         u"Der Pfad \"%1\" kann nicht gespeichert werden: ein Pfad darf kein \";\" enthalten."_s,
         u"Het pad \"%1\" kan niet worden opgeslagen: een pad mag geen \";\" bevatten."_s},
        {164, u"Aucune application n'est sélectionnée."_s, u"No application is selected."_s,
         u"Keine Anwendung ausgewählt."_s, u"Er is geen toepassing geselecteerd."_s},
        {165, u"Les outils de la suite ne peuvent être ni modifiés ni supprimés."_s,
         u"The suite's own tools cannot be changed or removed."_s,
         u"Die Werkzeuge der Suite können weder geändert noch entfernt werden."_s,
         u"De eigen programma's van de suite kunnen niet worden gewijzigd of verwijderd."_s},
        // Added: opening a data file or a directory from the panel failed
        // (%1 the file, directory or command, %2 why).
        {170,
         u"Aucun programme n'est associé à %1 et aucun éditeur de texte n'est défini : le fichier ne peut pas être ouvert."_s,
         u"No program is registered for %1 and no text editor is set, so the file cannot be opened."_s,
         u"Für %1 ist kein Programm registriert und kein Texteditor eingestellt; die Datei kann nicht geöffnet werden."_s,
         u"Er is geen programma gekoppeld aan %1 en geen teksteditor ingesteld; het bestand kan niet worden geopend."_s},
        {171, u"%1 n'a pas pu être lancé (%2)."_s, u"%1 could not be started (%2)."_s,
         u"%1 konnte nicht gestartet werden (%2)."_s, u"%1 kon niet worden gestart (%2)."_s},
        {172, u"Aucun gestionnaire de fichiers n'est défini : %1 ne peut pas être ouvert."_s,
         u"No file manager is set, so %1 cannot be opened."_s,
         u"Es ist kein Dateimanager eingestellt; %1 kann nicht geöffnet werden."_s,
         u"Er is geen bestandsbeheerder ingesteld; %1 kan niet worden geopend."_s},
        // Added: a help file that its program could not open (%1 its path).
        {180, u"Le fichier d'aide %1 ne peut pas être ouvert."_s,
         u"The help file %1 cannot be opened."_s,
         u"Die Hilfe-Datei %1 kann nicht geöffnet werden."_s,
         u"Het helpbestand %1 kan niet worden geopend."_s},
    }};
    return table;
}

} // namespace

std::optional<QString> StringTable::text(int id)
{
    if (id <= 0)
        return std::nullopt;
    const int base = id / 1000 * 1000;
    const int offset = id - base;
    for (const Row& row : rows()) {
        if (row.offset != offset)
            continue;
        switch (base) {
        case 0:
            return row.french;
        case 1000:
            return row.english;
        case 3000:
            return row.german;
        case 5000:
            return row.dutch;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}
