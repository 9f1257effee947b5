// Parses Gradle build files as Groovy (to the AST, without resolving Gradle's classes): each
// file that does not parse is named with the line and column of its error.
//   groovy parse_gradle.groovy FILE...
import org.codehaus.groovy.control.CompilationFailedException
import org.codehaus.groovy.control.CompilationUnit
import org.codehaus.groovy.control.Phases

int bad = 0
for (String path : args) {
    def unit = new CompilationUnit()
    unit.addSource(new File(path))
    try {
        unit.compile(Phases.CONVERSION)
        println "${path}: parses"
    } catch (CompilationFailedException e) {
        System.err.println(e.message)
        bad++
    }
}
System.exit(bad == 0 && args.length > 0 ? 0 : 1)
