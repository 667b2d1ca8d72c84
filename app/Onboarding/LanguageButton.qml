import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The interface language menu behind a globe and the current language's name: one radio line
// per language, the current one checked.
Button {
    id: button
    // [{ code, name, current }]
    property var choices: []
    property string toolTip: ""
    signal chosen(string code)

    contentItem: Row {
        spacing: 7
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: "icons/globe.svg"
            sourceSize.width: 14
            sourceSize.height: 14
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: button.hovered ? Look.brushes.TitleBrush : Look.brushes.ItemBrush
        }
    }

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
