<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>FormRuntime</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1, tri décroissant</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1, tri croissant</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Remplacer</translation>
    </message>
    <message>
        <source>&amp;Keep Both</source>
        <translation>&amp;Garder les deux</translation>
    </message>
    <message>
        <source>&amp;Go Back</source>
        <translation>Re&amp;tour</translation>
    </message>
</context>
<context>
    <name>Seekpane</name>
    <message>
        <source>Already exists. Overwrite?</source>
        <translation>Existe déjà. Remplacer ?</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>Remplacer ?</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>The folder shown. Type or paste a path to go there; empty, it lists the drives.</source>
        <translation>Le dossier affiché. Saisissez ou collez un chemin pour y aller ; vide, il liste les lecteurs.</translation>
    </message>
    <message>
        <source>Copy or paste the folder path</source>
        <translation>Copier ou coller le chemin du dossier</translation>
    </message>
    <message>
        <source>Copy puts the folder&apos;s path on the clipboard; Paste goes to the folder whose path the clipboard holds.</source>
        <translation>Copier met le chemin du dossier dans le presse-papiers ; Coller va au dossier dont le presse-papiers contient le chemin.</translation>
    </message>
    <message>
        <source>Up one folder</source>
        <translation>Dossier parent</translation>
    </message>
    <message>
        <source>Goes to the folder above the one shown.</source>
        <translation>Va au dossier au-dessus de celui affiché.</translation>
    </message>
    <message>
        <source>Root of the drive</source>
        <translation>Racine du lecteur</translation>
    </message>
    <message>
        <source>Goes to the root folder of the drive shown.</source>
        <translation>Va au dossier racine du lecteur affiché.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>The folders and files of the folder shown. Enter opens a folder, Backspace goes up, F5 lists the folder again, typing starts a name.</source>
        <translation>Les dossiers et fichiers du dossier affiché. Entrée ouvre un dossier, Retour arrière remonte, F5 relit le dossier, la frappe commence un nom.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Typing selects the first entry that begins with the name.</source>
        <translation>La frappe sélectionne la première entrée qui commence par le nom.</translation>
    </message>
    <message>
        <source>Files of type</source>
        <translation>Type de fichiers</translation>
    </message>
    <message>
        <source>Which files the list shows.</source>
        <translation>Les fichiers que la liste affiche.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Closes the dialogue without a choice.</source>
        <translation>Ferme la boîte de dialogue sans choix.</translation>
    </message>
    <message>
        <source>Listing files</source>
        <translation>Liste des fichiers</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Listing Files: %1%</source>
        <translation>Liste des fichiers : %1 %</translation>
    </message>
    <message>
        <source>%1, drive</source>
        <translation>%1, lecteur</translation>
    </message>
    <message>
        <source>%1, folder</source>
        <translation>%1, dossier</translation>
    </message>
    <message>
        <source>Not answering: </source>
        <translation>Ne répond pas : </translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>The folders of the folder shown. Enter opens a folder, Backspace goes up, F5 lists the folder again.</source>
        <translation>Les dossiers du dossier affiché. Entrée ouvre un dossier, Retour arrière remonte, F5 relit le dossier.</translation>
    </message>
    <message>
        <source>The name of the folder to choose.</source>
        <translation>Le nom du dossier à choisir.</translation>
    </message>
    <message>
        <source>Choose Folder...</source>
        <translation>Choisir un dossier...</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Ouvrir...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Enregistrer...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Not found: </source>
        <translation>Introuvable : </translation>
    </message>
    <message>
        <source>Takes the choice; with a folder selected, goes into it.</source>
        <translation>Valide le choix ; si un dossier est sélectionné, y entre.</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>pas un dossier</translation>
    </message>
    <message>
        <source>no such folder</source>
        <translation>dossier introuvable</translation>
    </message>
    <message>
        <source>Cannot list %1: %2</source>
        <translation>Impossible de lister %1 : %2</translation>
    </message>
    <message>
        <source>Show hidden files (Ctrl+H)</source>
        <translation>Afficher les fichiers cachés (Ctrl+H)</translation>
    </message>
    <message>
        <source>Show hidden files</source>
        <translation>Afficher les fichiers cachés</translation>
    </message>
    <message>
        <source>Pressed, the list shows hidden files and folders too; Ctrl+H does the same. The choice is kept.</source>
        <translation>Enfoncé, la liste montre aussi les fichiers et dossiers cachés ; Ctrl+H fait de même. Le choix est conservé.</translation>
    </message>
    <message>
        <source>New folder (Ctrl+Shift+N)</source>
        <translation>Nouveau dossier (Ctrl+Maj+N)</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Makes a folder in the folder shown, with a name you give, and goes into it.</source>
        <translation>Crée dans le dossier affiché un dossier du nom que vous donnez, et y entre.</translation>
    </message>
    <message>
        <source>the folder is read-only</source>
        <translation>le dossier est en lecture seule</translation>
    </message>
    <message>
        <source>no space is left</source>
        <translation>plus d&apos;espace libre</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>le nom est trop long</translation>
    </message>
    <message>
        <source>Type a name for the new folder.</source>
        <translation>Saisissez un nom pour le nouveau dossier.</translation>
    </message>
    <message>
        <source>A folder cannot be named . or ..</source>
        <translation>Un dossier ne peut s&apos;appeler . ou ..</translation>
    </message>
    <message>
        <source>A name cannot hold / or \.</source>
        <translation>Un nom ne peut contenir ni / ni \.</translation>
    </message>
    <message>
        <source>A name cannot hold any of &lt; &gt; : &quot; | ? * or a control character.</source>
        <translation>Un nom ne peut contenir aucun des caractères &lt; &gt; : &quot; | ? * ni un caractère de contrôle.</translation>
    </message>
    <message>
        <source>Windows keeps this name for itself, or it ends with a dot or a space.</source>
        <translation>Windows réserve ce nom, ou il se termine par un point ou une espace.</translation>
    </message>
    <message>
        <source>A folder of that name exists already.</source>
        <translation>Un dossier de ce nom existe déjà.</translation>
    </message>
    <message>
        <source>A file of that name exists already.</source>
        <translation>Un fichier de ce nom existe déjà.</translation>
    </message>
    <message>
        <source>Cannot make the folder: </source>
        <translation>Impossible de créer le dossier : </translation>
    </message>
    <message>
        <source>&amp;Name of the new folder:</source>
        <translation>&amp;Nom du nouveau dossier :</translation>
    </message>
    <message>
        <source>Places</source>
        <translation>Emplacements</translation>
    </message>
    <message>
        <source>Your home, its usual folders, the file system and the drives. A click or Enter goes there.</source>
        <translation>Votre dossier personnel, ses dossiers habituels, le système de fichiers et les lecteurs. Un clic ou Entrée y va.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Dossier personnel</translation>
    </message>
    <message>
        <source>File system</source>
        <translation>Système de fichiers</translation>
    </message>
    <message>
        <source>%1, not answering</source>
        <translation>%1, ne répond pas</translation>
    </message>
    <message>
        <source>%1, place</source>
        <translation>%1, emplacement</translation>
    </message>
    <message>
        <source>A name cannot hold /.</source>
        <translation>Un nom ne peut contenir de /.</translation>
    </message>
    <message>
        <source>Open &amp;read-only</source>
        <translation>Ouvrir en &amp;lecture seule</translation>
    </message>
    <message>
        <source>Choices</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 ko</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 To</translation>
    </message>
    <message>
        <source>%1 PB</source>
        <translation>%1 Po</translation>
    </message>
    <message>
        <source>%1 EB</source>
        <translation>%1 Eo</translation>
    </message>
    <message numerus="yes">
        <source>%Ln byte</source>
        <translation>
            <numerusform>%Ln octet</numerusform>
            <numerusform>%Ln octet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln octet</numerusform>
            <numerusform>%Ln octets</numerusform>
        </translation>
    </message>
    <message>
        <source>modified %1</source>
        <translation>modifié le %1</translation>
    </message>
    <message>
        <source>Show the preview (F9)</source>
        <translation>Afficher l&apos;aperçu (F9)</translation>
    </message>
    <message>
        <source>Show the preview</source>
        <translation>Afficher l&apos;aperçu</translation>
    </message>
    <message>
        <source>Pressed, a pane beside the list shows the selected file; F9 does the same. The choice is kept.</source>
        <translation>Enfoncé, un panneau à côté de la liste montre le fichier sélectionné ; F9 fait de même. Le choix est conservé.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>The selected file: its picture or first lines, type, size and date.</source>
        <translation>Le fichier sélectionné : son image ou ses premières lignes, son type, sa taille et sa date.</translation>
    </message>
    <message>
        <source>No preview</source>
        <translation>Pas d&apos;aperçu</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>First lines</source>
        <translation>Premières lignes</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modifié</translation>
    </message>
    <message>
        <source>These files exist already in %1:</source>
        <translation>Ces fichiers existent déjà dans %1 :</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>et %1 de plus</translation>
    </message>
    <message>
        <source>Replace replaces them. Keep Both saves the new files under numbered names, such as %1. Go Back lets you choose another folder.</source>
        <translation>Remplacer les remplace. Garder les deux enregistre les nouveaux fichiers sous des noms numérotés, comme %1. Retour vous laisse choisir un autre dossier.</translation>
    </message>
    <message>
        <source>Files exist already</source>
        <translation>Des fichiers existent déjà</translation>
    </message>
    <message>
        <source>The folder %1 does not answer, or its files cannot be examined. Choose another folder.</source>
        <translation>Le dossier %1 ne répond pas, ou ses fichiers ne peuvent pas être examinés. Choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>Folder does not answer</source>
        <translation>Le dossier ne répond pas</translation>
    </message>
    <message>
        <source>%1 files selected</source>
        <translation>%1 fichiers sélectionnés</translation>
    </message>
    <message>
        <source>%1 is %2, not %3.</source>
        <translation>%1 est %2, pas %3.</translation>
    </message>
    <message>
        <source>And %1 more such files.</source>
        <translation>Et %1 autres fichiers de ce genre.</translation>
    </message>
    <message>
        <source>Open it anyway?</source>
        <translation>L&apos;ouvrir quand même ?</translation>
    </message>
    <message>
        <source>Open them anyway?</source>
        <translation>Les ouvrir quand même ?</translation>
    </message>
    <message>
        <source>%1: named as %2, but its content is %3</source>
        <translation>%1 : nommé comme %2, mais son contenu est %3</translation>
    </message>
    <message>
        <source>Open anyway?</source>
        <translation>Ouvrir quand même ?</translation>
    </message>
</context>
</TS>
