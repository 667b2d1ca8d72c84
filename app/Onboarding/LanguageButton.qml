import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The interface language menu: one radio line per language, the current one checked.
Button {
    id: button
    // [{ code, name, current }]
    property var choices: []
    property string toolTip: ""
    signal chosen(string code)

    Accessible.name: toolTip
    Controls.ToolTip.text: toolTip
    Controls.ToolTip.visible: hovered && toolTip !== ""
    onClicked: menu.popup(button, 0, button.height)

    Controls.Menu {
        id: menu
        objectName: "LanguageMenu"
        Repeater {
            model: button.choices
            MenuItem {
                required property var modelData
                objectName: "Language_" + modelData.code
                text: modelData.name
                checkable: true
                checked: modelData.current
                onTriggered: {
                    if (!modelData.current) button.chosen(modelData.code)
                    checked = modelData.current
                }
            }
        }
    }
}
