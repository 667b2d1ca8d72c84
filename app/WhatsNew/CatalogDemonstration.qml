import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// A small copy of the demonstrations window's sidebar: the search box, the sections with their
// pages, and the selected page's details. The C++ demonstration rebuilds the rows and the details
// on every change of its session.
Rectangle {
    id: catalog
    objectName: "CatalogDemonstration"

    property string searchPlaceholder
    // [{heading, text, selected, id}]: a heading row toggles its section, a page row selects it.
    property var rows: []
    property string menuPath
    property bool hasCurrent: false
    property string currentTitle
    property string currentBody
    property string noResults

    signal queryEdited(string text)
    signal headingClicked(string id)
    signal pageClicked(string id)

    width: parent ? parent.width : 560
    height: 300
    radius: 10
    clip: true
    color: Look.brushes.ContentBrush

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.preferredWidth: 210
            Layout.fillHeight: true
            color: Look.brushes.SidebarBrush

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 8
                spacing: 8

                TextField {
                    objectName: "SearchBox"
                    Layout.fillWidth: true
                    placeholderText: catalog.searchPlaceholder
                    font.pixelSize: 12
                    onTextEdited: catalog.queryEdited(text)
                }
                Controls.ScrollView {
                    id: pageScroll
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: availableWidth
                    Controls.ScrollBar.horizontal.policy: Controls.ScrollBar.AlwaysOff

                    Column {
                        id: pageList
                        objectName: "PageList"
                        width: pageScroll.availableWidth
                        spacing: 8

                        Repeater {
                            model: catalog.rows

                            Controls.Button {
                                id: row
                                required property var modelData
                                objectName: (modelData.heading ? "Heading_" : "Page_") + modelData.id
                                width: pageList.width
                                leftPadding: modelData.heading ? 6 : 16
                                rightPadding: 6
                                topPadding: 4
                                bottomPadding: 4
                                contentItem: Text {
                                    text: row.modelData.text
                                    font.pixelSize: 12
                                    font.weight: row.modelData.heading ? 700 : 400
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignLeft
                                    color: Look.brushes.SidebarTextBrush
                                }
                                background: Rectangle {
                                    radius: 6
                                    color: row.modelData.selected ? Look.brushes.SelectedBrush : "transparent"
                                }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                                onClicked: modelData.heading ? catalog.headingClicked(modelData.id)
                                                             : catalog.pageClicked(modelData.id)
                            }
                        }
                    }
                }
            }
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Look.brushes.SeparatorBrush
        }
        Column {
            objectName: "Details"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 14
            spacing: 12

            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: catalog.menuPath
                font.pixelSize: 12
                wrapMode: Text.Wrap
                color: Look.brushes.HintBrush
            }
            Text {
                textFormat: Text.PlainText
                objectName: "CurrentTitle"
                visible: catalog.hasCurrent
                width: parent.width
                text: catalog.currentTitle
                font.pixelSize: 15
                font.weight: 600
                wrapMode: Text.Wrap
                color: Look.brushes.HeadingBrush
            }
            Text {
                textFormat: Text.PlainText
                objectName: "CurrentBody"
                width: parent.width
                text: catalog.hasCurrent ? catalog.currentBody : catalog.noResults
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 7
                elide: Text.ElideRight
                color: Look.brushes.HintBrush
            }
        }
    }
}
