import QtQuick
import Pelkovox.Look

// A one-line text box in the program's look; a secret one shows "•" for every character.
TextField {
    property bool secret: false

    echoMode: secret ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
}
