<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>FormRuntime</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1, orden descendente</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1, orden ascendente</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Reemplazar</translation>
    </message>
    <message>
        <source>&amp;Keep Both</source>
        <translation>&amp;Conservar ambos</translation>
    </message>
    <message>
        <source>&amp;Go Back</source>
        <translation>&amp;Volver</translation>
    </message>
</context>
<context>
    <name>Seekpane</name>
    <message>
        <source>Already exists. Overwrite?</source>
        <translation>Ya existe. ¿Sobrescribir?</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>¿Sobrescribir?</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>The folder shown. Type or paste a path to go there; empty, it lists the drives.</source>
        <translation>La carpeta mostrada. Escriba o pegue una ruta para ir allí; vacía, muestra las unidades.</translation>
    </message>
    <message>
        <source>Copy or paste the folder path</source>
        <translation>Copiar o pegar la ruta de la carpeta</translation>
    </message>
    <message>
        <source>Copy puts the folder&apos;s path on the clipboard; Paste goes to the folder whose path the clipboard holds.</source>
        <translation>Copiar pone la ruta de la carpeta en el portapapeles; Pegar va a la carpeta cuya ruta contiene el portapapeles.</translation>
    </message>
    <message>
        <source>Up one folder</source>
        <translation>Subir una carpeta</translation>
    </message>
    <message>
        <source>Goes to the folder above the one shown.</source>
        <translation>Va a la carpeta superior a la mostrada.</translation>
    </message>
    <message>
        <source>Root of the drive</source>
        <translation>Raíz de la unidad</translation>
    </message>
    <message>
        <source>Goes to the root folder of the drive shown.</source>
        <translation>Va a la carpeta raíz de la unidad mostrada.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>The folders and files of the folder shown. Enter opens a folder, Backspace goes up, F5 lists the folder again, typing starts a name.</source>
        <translation>Las carpetas y archivos de la carpeta mostrada. Intro abre una carpeta, Retroceso sube, F5 vuelve a listar la carpeta, escribir empieza un nombre.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>Typing selects the first entry that begins with the name.</source>
        <translation>Al escribir se selecciona la primera entrada que empieza por el nombre.</translation>
    </message>
    <message>
        <source>Files of type</source>
        <translation>Tipo de archivos</translation>
    </message>
    <message>
        <source>Which files the list shows.</source>
        <translation>Qué archivos muestra la lista.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Closes the dialogue without a choice.</source>
        <translation>Cierra el diálogo sin elegir nada.</translation>
    </message>
    <message>
        <source>Listing files</source>
        <translation>Listando archivos</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Listing Files: %1%</source>
        <translation>Listando archivos: %1 %</translation>
    </message>
    <message>
        <source>%1, drive</source>
        <translation>%1, unidad</translation>
    </message>
    <message>
        <source>%1, folder</source>
        <translation>%1, carpeta</translation>
    </message>
    <message>
        <source>Not answering: </source>
        <translation>No responde: </translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
    <message>
        <source>The folders of the folder shown. Enter opens a folder, Backspace goes up, F5 lists the folder again.</source>
        <translation>Las carpetas de la carpeta mostrada. Intro abre una carpeta, Retroceso sube, F5 vuelve a listar la carpeta.</translation>
    </message>
    <message>
        <source>The name of the folder to choose.</source>
        <translation>El nombre de la carpeta que se elige.</translation>
    </message>
    <message>
        <source>Choose Folder...</source>
        <translation>Elegir carpeta...</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Abrir...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Guardar...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Not found: </source>
        <translation>No encontrado: </translation>
    </message>
    <message>
        <source>Takes the choice; with a folder selected, goes into it.</source>
        <translation>Acepta la elección; con una carpeta seleccionada, entra en ella.</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permiso denegado</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>no es una carpeta</translation>
    </message>
    <message>
        <source>no such folder</source>
        <translation>la carpeta no existe</translation>
    </message>
    <message>
        <source>Cannot list %1: %2</source>
        <translation>No se puede listar %1: %2</translation>
    </message>
    <message>
        <source>Show hidden files (Ctrl+H)</source>
        <translation>Mostrar archivos ocultos (Ctrl+H)</translation>
    </message>
    <message>
        <source>Show hidden files</source>
        <translation>Mostrar archivos ocultos</translation>
    </message>
    <message>
        <source>Pressed, the list shows hidden files and folders too; Ctrl+H does the same. The choice is kept.</source>
        <translation>Pulsado, la lista muestra también los archivos y carpetas ocultos; Ctrl+H hace lo mismo. La elección se conserva.</translation>
    </message>
    <message>
        <source>New folder (Ctrl+Shift+N)</source>
        <translation>Nueva carpeta (Ctrl+Mayús+N)</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>Makes a folder in the folder shown, with a name you give, and goes into it.</source>
        <translation>Crea en la carpeta mostrada una carpeta con el nombre que usted dé, y entra en ella.</translation>
    </message>
    <message>
        <source>the folder is read-only</source>
        <translation>la carpeta es de solo lectura</translation>
    </message>
    <message>
        <source>no space is left</source>
        <translation>no queda espacio</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>el nombre es demasiado largo</translation>
    </message>
    <message>
        <source>Type a name for the new folder.</source>
        <translation>Escriba un nombre para la nueva carpeta.</translation>
    </message>
    <message>
        <source>A folder cannot be named . or ..</source>
        <translation>Una carpeta no puede llamarse . ni ..</translation>
    </message>
    <message>
        <source>A name cannot hold / or \.</source>
        <translation>Un nombre no puede contener / ni \.</translation>
    </message>
    <message>
        <source>A name cannot hold any of &lt; &gt; : &quot; | ? * or a control character.</source>
        <translation>Un nombre no puede contener ninguno de &lt; &gt; : &quot; | ? * ni un carácter de control.</translation>
    </message>
    <message>
        <source>Windows keeps this name for itself, or it ends with a dot or a space.</source>
        <translation>Windows se reserva este nombre, o termina en punto o espacio.</translation>
    </message>
    <message>
        <source>A folder of that name exists already.</source>
        <translation>Ya existe una carpeta con ese nombre.</translation>
    </message>
    <message>
        <source>A file of that name exists already.</source>
        <translation>Ya existe un archivo con ese nombre.</translation>
    </message>
    <message>
        <source>Cannot make the folder: </source>
        <translation>No se puede crear la carpeta: </translation>
    </message>
    <message>
        <source>&amp;Name of the new folder:</source>
        <translation>&amp;Nombre de la nueva carpeta:</translation>
    </message>
    <message>
        <source>Places</source>
        <translation>Lugares</translation>
    </message>
    <message>
        <source>Your home, its usual folders, the file system and the drives. A click or Enter goes there.</source>
        <translation>Su carpeta personal, sus carpetas habituales, el sistema de archivos y las unidades. Un clic o Intro va allí.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Carpeta personal</translation>
    </message>
    <message>
        <source>File system</source>
        <translation>Sistema de archivos</translation>
    </message>
    <message>
        <source>%1, not answering</source>
        <translation>%1, no responde</translation>
    </message>
    <message>
        <source>%1, place</source>
        <translation>%1, lugar</translation>
    </message>
    <message>
        <source>A name cannot hold /.</source>
        <translation>Un nombre no puede contener /.</translation>
    </message>
    <message>
        <source>Open &amp;read-only</source>
        <translation>Abrir como &amp;solo lectura</translation>
    </message>
    <message>
        <source>Choices</source>
        <translation>Opciones</translation>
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
            <numerusform>%Ln byte</numerusform>
            <numerusform>%Ln byte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln byte</numerusform>
            <numerusform>%Ln bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>modified %1</source>
        <translation>modificado el %1</translation>
    </message>
    <message>
        <source>Show the preview (F9)</source>
        <translation>Mostrar la vista previa (F9)</translation>
    </message>
    <message>
        <source>Show the preview</source>
        <translation>Mostrar la vista previa</translation>
    </message>
    <message>
        <source>Pressed, a pane beside the list shows the selected file; F9 does the same. The choice is kept.</source>
        <translation>Pulsado, un panel junto a la lista muestra el archivo seleccionado; F9 hace lo mismo. La elección se conserva.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>The selected file: its picture or first lines, type, size and date.</source>
        <translation>El archivo seleccionado: su imagen o sus primeras líneas, tipo, tamaño y fecha.</translation>
    </message>
    <message>
        <source>No preview</source>
        <translation>Sin vista previa</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>First lines</source>
        <translation>Primeras líneas</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modificado</translation>
    </message>
    <message>
        <source>These files exist already in %1:</source>
        <translation>Estos archivos ya existen en %1:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>y %1 más</translation>
    </message>
    <message>
        <source>Replace replaces them. Keep Both saves the new files under numbered names, such as %1. Go Back lets you choose another folder.</source>
        <translation>Reemplazar los reemplaza. Conservar ambos guarda los archivos nuevos con nombres numerados, como %1. Volver le permite elegir otra carpeta.</translation>
    </message>
    <message>
        <source>Files exist already</source>
        <translation>Ya existen archivos</translation>
    </message>
    <message>
        <source>The folder %1 does not answer, or its files cannot be examined. Choose another folder.</source>
        <translation>La carpeta %1 no responde, o no se pueden examinar sus archivos. Elija otra carpeta.</translation>
    </message>
    <message>
        <source>Folder does not answer</source>
        <translation>La carpeta no responde</translation>
    </message>
    <message>
        <source>%1 files selected</source>
        <translation>%1 archivos seleccionados</translation>
    </message>
    <message>
        <source>%1 is %2, not %3.</source>
        <translation>%1 es %2, no %3.</translation>
    </message>
    <message>
        <source>And %1 more such files.</source>
        <translation>Y %1 archivos más así.</translation>
    </message>
    <message>
        <source>Open it anyway?</source>
        <translation>¿Abrirlo de todos modos?</translation>
    </message>
    <message>
        <source>Open them anyway?</source>
        <translation>¿Abrirlos de todos modos?</translation>
    </message>
    <message>
        <source>%1: named as %2, but its content is %3</source>
        <translation>%1: nombrado como %2, pero su contenido es %3</translation>
    </message>
    <message>
        <source>Open anyway?</source>
        <translation>¿Abrir de todos modos?</translation>
    </message>
</context>
</TS>
