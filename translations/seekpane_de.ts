<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>FormRuntime</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1, absteigend sortiert</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1, aufsteigend sortiert</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>&amp;Keep Both</source>
        <translation>&amp;Beide behalten</translation>
    </message>
    <message>
        <source>&amp;Go Back</source>
        <translation>&amp;Zurück</translation>
    </message>
</context>
<context>
    <name>Seekpane</name>
    <message>
        <source>Already exists. Overwrite?</source>
        <translation>Existiert bereits. Überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>Überschreiben?</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>The folder shown. Type or paste a path to go there; empty, it lists the drives.</source>
        <translation>Der gezeigte Ordner. Einen Pfad eintippen oder einfügen, um dorthin zu gehen; leer zeigt es die Laufwerke.</translation>
    </message>
    <message>
        <source>Copy or paste the folder path</source>
        <translation>Ordnerpfad kopieren oder einfügen</translation>
    </message>
    <message>
        <source>Copy puts the folder&apos;s path on the clipboard; Paste goes to the folder whose path the clipboard holds.</source>
        <translation>Kopieren legt den Pfad des Ordners in die Zwischenablage; Einfügen geht zu dem Ordner, dessen Pfad die Zwischenablage enthält.</translation>
    </message>
    <message>
        <source>Up one folder</source>
        <translation>Einen Ordner höher</translation>
    </message>
    <message>
        <source>Goes to the folder above the one shown.</source>
        <translation>Geht zum Ordner über dem gezeigten.</translation>
    </message>
    <message>
        <source>Root of the drive</source>
        <translation>Wurzel des Laufwerks</translation>
    </message>
    <message>
        <source>Goes to the root folder of the drive shown.</source>
        <translation>Geht zum Wurzelordner des gezeigten Laufwerks.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>The folders and files of the folder shown. Enter opens a folder, Backspace goes up, F5 lists the folder again, typing starts a name.</source>
        <translation>Die Ordner und Dateien des gezeigten Ordners. Eingabe öffnet einen Ordner, Rücktaste geht nach oben, F5 zeigt den Ordner neu, Tippen beginnt einen Namen.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Typing selects the first entry that begins with the name.</source>
        <translation>Beim Tippen wird der erste Eintrag gewählt, der mit dem Namen beginnt.</translation>
    </message>
    <message>
        <source>Files of type</source>
        <translation>Dateityp</translation>
    </message>
    <message>
        <source>Which files the list shows.</source>
        <translation>Welche Dateien die Liste zeigt.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Closes the dialogue without a choice.</source>
        <translation>Schließt den Dialog ohne Auswahl.</translation>
    </message>
    <message>
        <source>Listing files</source>
        <translation>Dateien werden aufgelistet</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Listing Files: %1%</source>
        <translation>Dateien werden aufgelistet: %1 %</translation>
    </message>
    <message>
        <source>%1, drive</source>
        <translation>%1, Laufwerk</translation>
    </message>
    <message>
        <source>%1, folder</source>
        <translation>%1, Ordner</translation>
    </message>
    <message>
        <source>Not answering: </source>
        <translation>Antwortet nicht: </translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>The folders of the folder shown. Enter opens a folder, Backspace goes up, F5 lists the folder again.</source>
        <translation>Die Ordner des gezeigten Ordners. Eingabe öffnet einen Ordner, Rücktaste geht nach oben, F5 zeigt den Ordner neu.</translation>
    </message>
    <message>
        <source>The name of the folder to choose.</source>
        <translation>Der Name des zu wählenden Ordners.</translation>
    </message>
    <message>
        <source>Choose Folder...</source>
        <translation>Ordner wählen...</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Öffnen...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Not found: </source>
        <translation>Nicht gefunden: </translation>
    </message>
    <message>
        <source>Takes the choice; with a folder selected, goes into it.</source>
        <translation>Übernimmt die Wahl; ist ein Ordner gewählt, geht es in ihn hinein.</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>kein Ordner</translation>
    </message>
    <message>
        <source>no such folder</source>
        <translation>Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>Cannot list %1: %2</source>
        <translation>%1 kann nicht aufgelistet werden: %2</translation>
    </message>
    <message>
        <source>Show hidden files (Ctrl+H)</source>
        <translation>Versteckte Dateien anzeigen (Strg+H)</translation>
    </message>
    <message>
        <source>Show hidden files</source>
        <translation>Versteckte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Pressed, the list shows hidden files and folders too; Ctrl+H does the same. The choice is kept.</source>
        <translation>Gedrückt zeigt die Liste auch versteckte Dateien und Ordner; Strg+H tut dasselbe. Die Wahl bleibt erhalten.</translation>
    </message>
    <message>
        <source>New folder (Ctrl+Shift+N)</source>
        <translation>Neuer Ordner (Strg+Umschalt+N)</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Makes a folder in the folder shown, with a name you give, and goes into it.</source>
        <translation>Legt im gezeigten Ordner einen Ordner mit einem Namen Ihrer Wahl an und geht in ihn hinein.</translation>
    </message>
    <message>
        <source>the folder is read-only</source>
        <translation>der Ordner ist schreibgeschützt</translation>
    </message>
    <message>
        <source>no space is left</source>
        <translation>kein Platz mehr frei</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>der Name ist zu lang</translation>
    </message>
    <message>
        <source>Type a name for the new folder.</source>
        <translation>Geben Sie einen Namen für den neuen Ordner ein.</translation>
    </message>
    <message>
        <source>A folder cannot be named . or ..</source>
        <translation>Ein Ordner kann nicht . oder .. heißen</translation>
    </message>
    <message>
        <source>A name cannot hold / or \.</source>
        <translation>Ein Name kann weder / noch \ enthalten.</translation>
    </message>
    <message>
        <source>A name cannot hold any of &lt; &gt; : &quot; | ? * or a control character.</source>
        <translation>Ein Name kann keines der Zeichen &lt; &gt; : &quot; | ? * und kein Steuerzeichen enthalten.</translation>
    </message>
    <message>
        <source>Windows keeps this name for itself, or it ends with a dot or a space.</source>
        <translation>Windows behält diesen Namen sich selbst vor, oder er endet mit einem Punkt oder Leerzeichen.</translation>
    </message>
    <message>
        <source>A folder of that name exists already.</source>
        <translation>Ein Ordner dieses Namens existiert bereits.</translation>
    </message>
    <message>
        <source>A file of that name exists already.</source>
        <translation>Eine Datei dieses Namens existiert bereits.</translation>
    </message>
    <message>
        <source>Cannot make the folder: </source>
        <translation>Der Ordner kann nicht angelegt werden: </translation>
    </message>
    <message>
        <source>&amp;Name of the new folder:</source>
        <translation>&amp;Name des neuen Ordners:</translation>
    </message>
    <message>
        <source>Places</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>Your home, its usual folders, the file system and the drives. A click or Enter goes there.</source>
        <translation>Ihr Persönlicher Ordner, seine üblichen Ordner, das Dateisystem und die Laufwerke. Ein Klick oder die Eingabetaste geht dorthin.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Persönlicher Ordner</translation>
    </message>
    <message>
        <source>File system</source>
        <translation>Dateisystem</translation>
    </message>
    <message>
        <source>%1, not answering</source>
        <translation>%1, antwortet nicht</translation>
    </message>
    <message>
        <source>%1, place</source>
        <translation>%1, Ort</translation>
    </message>
    <message>
        <source>A name cannot hold /.</source>
        <translation>Ein Name kann kein / enthalten.</translation>
    </message>
    <message>
        <source>Open &amp;read-only</source>
        <translation>Schreibgeschützt &amp;öffnen</translation>
    </message>
    <message>
        <source>Choices</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message>
        <source>%1 PB</source>
        <translation>%1 PB</translation>
    </message>
    <message>
        <source>%1 EB</source>
        <translation>%1 EB</translation>
    </message>
    <message numerus="yes">
        <source>%Ln byte</source>
        <translation>
            <numerusform>%Ln Byte</numerusform>
            <numerusform>%Ln Byte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln Byte</numerusform>
            <numerusform>%Ln Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>modified %1</source>
        <translation>geändert %1</translation>
    </message>
    <message>
        <source>Show the preview (F9)</source>
        <translation>Vorschau anzeigen (F9)</translation>
    </message>
    <message>
        <source>Show the preview</source>
        <translation>Vorschau anzeigen</translation>
    </message>
    <message>
        <source>Pressed, a pane beside the list shows the selected file; F9 does the same. The choice is kept.</source>
        <translation>Gedrückt zeigt ein Bereich neben der Liste die gewählte Datei; F9 tut dasselbe. Die Wahl bleibt erhalten.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>The selected file: its picture or first lines, type, size and date.</source>
        <translation>Die gewählte Datei: ihr Bild oder ihre ersten Zeilen, Typ, Größe und Datum.</translation>
    </message>
    <message>
        <source>No preview</source>
        <translation>Keine Vorschau</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>First lines</source>
        <translation>Erste Zeilen</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>These files exist already in %1:</source>
        <translation>Diese Dateien existieren bereits in %1:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Replace replaces them. Keep Both saves the new files under numbered names, such as %1. Go Back lets you choose another folder.</source>
        <translation>Ersetzen ersetzt sie. Beide behalten speichert die neuen Dateien unter nummerierten Namen wie %1. Zurück lässt Sie einen anderen Ordner wählen.</translation>
    </message>
    <message>
        <source>Files exist already</source>
        <translation>Dateien existieren bereits</translation>
    </message>
    <message>
        <source>The folder %1 does not answer, or its files cannot be examined. Choose another folder.</source>
        <translation>Der Ordner %1 antwortet nicht, oder seine Dateien lassen sich nicht prüfen. Wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>Folder does not answer</source>
        <translation>Ordner antwortet nicht</translation>
    </message>
    <message>
        <source>%1 files selected</source>
        <translation>%1 Dateien ausgewählt</translation>
    </message>
    <message>
        <source>%1 is %2, not %3.</source>
        <translation>%1 ist %2, nicht %3.</translation>
    </message>
    <message>
        <source>And %1 more such files.</source>
        <translation>Und %1 weitere solche Dateien.</translation>
    </message>
    <message>
        <source>Open it anyway?</source>
        <translation>Trotzdem öffnen?</translation>
    </message>
    <message>
        <source>Open them anyway?</source>
        <translation>Trotzdem alle öffnen?</translation>
    </message>
    <message>
        <source>%1: named as %2, but its content is %3</source>
        <translation>%1: benannt als %2, aber der Inhalt ist %3</translation>
    </message>
    <message>
        <source>Open anyway?</source>
        <translation>Trotzdem öffnen?</translation>
    </message>
</context>
</TS>
