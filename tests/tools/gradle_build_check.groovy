// Runs android/app/build.gradle as Groovy against a recording stand-in for the part of Gradle
// and the Android plugin it calls (Gradle itself cannot be had here), then checks what the
// build would be given:
//   - the native build's CMake arguments are Strings (AGP takes `String...`), with the policy
//     floor CMake 4 needs and every library's source folder;
//   - the CMake version asked for is gradle.properties' nursery.cmakeVersion, which the README
//     tells to install; the README's CMake of one's own is as old as the project's
//     cmake_minimum_required at least, and it names the policy floor CMake 4 needs;
//   - targetSdk 36 (what the store requires since 31 August 2026), compiled against it by an
//     Android plugin the README names; the C++ library linked static (NDK r25c's shared one is
//     laid out for 4 KB pages), so the activity loads no libc++_shared.so;
//   - the manifest: a game (its landscape kept on tablets under API 36), the back key delivered
//     as a key (not taken for the predictive back gesture, API 36's default);
//   - the README's logcat command shows the tags the game (runtime/core/Log.cpp) and the
//     activity log under;
//   - the age rating 3 by default;
//   - a release build (a task graph with preReleaseBuild) stops before it starts, with one
//     message naming nursery.privacyUrl, when that is empty, and goes on with an address; a
//     debug build goes on without one;
//   - the assets are staged by tools/stage_android_assets.py before CMake configures.
//   groovy gradle_build_check.groovy REPO
import org.codehaus.groovy.control.CompilerConfiguration
import org.codehaus.groovy.control.customizers.ImportCustomizer

// One configuration block: what was called on it (name -> argument lists), its sub-blocks, the
// properties set on it. Closures are run with it as their delegate, as Gradle runs them, except
// task actions (doLast), which are kept to be run by the check.
class Block {
    // names the build script's own scope answers (the closure's owner), not a block
    static final Set<String> OWNER = ["project", "rootProject", "buildDir", "logger", "tasks"] as Set
    String name
    Map<String, List<List>> calls = [:].withDefault { [] }
    Map<String, Block> blocks = [:]
    Map<String, Object> props = [:]
    List<Closure> actions = []

    Block(String name) { this.name = name }

    Block block(String n) { blocks.computeIfAbsent(n) { new Block(n) } }

    def configure(Closure c) {
        c.resolveStrategy = Closure.DELEGATE_FIRST
        c.delegate = this
        c.call(this)
        this
    }

    def methodMissing(String n, Object args) {
        List a = args as List
        if (n in ["doLast", "doFirst"]) { actions << (Closure) a[-1]; return this }
        if (a && a[-1] instanceof Closure) return block(n).configure((Closure) a[-1])
        calls[n] << a
        block(n)
    }

    def propertyMissing(String n) {
        if (n in OWNER) throw new MissingPropertyException(n, Block)
        props.containsKey(n) ? props[n] : block(n)
    }

    void propertyMissing(String n, Object v) { props[n] = v }

    List first(String n) { calls[n] ? calls[n][0] : null }
}

// Gradle's task container, as far as the script uses it
class Tasks {
    Map<String, Block> registered = [:]
    List<Closure> hooks = []  // configureEach

    def register(String n, Object... rest) {
        Block t = new Block(n)
        t.props["type"] = rest && !(rest[0] instanceof Closure) ? rest[0] : null
        registered[n] = t
        if (rest && rest[-1] instanceof Closure) t.configure((Closure) rest[-1])
        t
    }
    def configureEach(Closure c) { hooks << c }

    // what a task of this name depends on through the script's hooks
    List dependsOfTask(String n) {
        Block t = new Block(n)
        t.props["name"] = n
        hooks.each { c -> c.resolveStrategy = Closure.DELEGATE_FIRST; c.delegate = t; c.call(t) }
        t.calls["dependsOn"].flatten()
    }
}

def repo = new File(args ? args[0] : ".").canonicalFile
def android = new File(repo, "android")
def properties = new Properties()
new File(android, "gradle.properties").withInputStream { properties.load(it) }
def failures = []
def check = { boolean ok, String what -> println((ok ? "ok: " : "FAILED: ") + what); if (!ok) failures << what }

def loader = new GroovyClassLoader(this.class.classLoader)
loader.parseClass('''package org.gradle.api
class GradleException extends RuntimeException { GradleException(String m) { super(m) } }''')

def run = { Map<String, String> overrides ->
    def props = new Properties()
    props.putAll(properties)
    props.putAll(overrides)
    def tasks = new Tasks()
    def root = new Block("script")
    def graphHooks = []
    def project = [property: { String n ->
        if (!props.containsKey(n)) throw new MissingPropertyException(n, Object)
        props.getProperty(n)
    }]
    def binding = new Binding([
        project: project, rootProject: [projectDir: android], buildDir: new File(android, "app/build"),
        tasks: tasks, logger: [lifecycle: { String s -> }], Exec: "Exec", Sync: "Sync",
        gradle: [taskGraph: [whenReady: { Closure c -> graphHooks << c }]],
        preBuild: root.block("preBuild"),
        plugins: { Closure c -> root.block("plugins").configure(c) },
        android: { Closure c -> root.block("android").configure(c) },
    ])
    def config = new CompilerConfiguration()
    config.addCompilationCustomizers(new ImportCustomizer().addImports("org.gradle.api.GradleException"))
    new GroovyShell(loader, binding, config).evaluate(new File(android, "app/build.gradle"))
    [root: root, tasks: tasks, props: props, graphHooks: graphHooks]
}

def built = run([:])
def a = built.root.block("android")
def cmakeArgs = a.block("defaultConfig").block("externalNativeBuild").block("cmake").first("arguments")
check(cmakeArgs != null && cmakeArgs.every { it instanceof String },
      "the CMake arguments are Strings: ${cmakeArgs?.collect { it?.getClass()?.simpleName }?.unique()}")
check(cmakeArgs?.contains("-DCMAKE_POLICY_VERSION_MINIMUM=3.5"), "CMake is given CMAKE_POLICY_VERSION_MINIMUM=3.5")
["SDL2", "SDL2_IMAGE", "SDL2_TTF", "OPENAL", "BOX2D", "JSON", "STB", "ZSTD"].each { dep ->
    check(cmakeArgs?.any { it instanceof String && it.startsWith("-DNURSERY_SOURCE_DIR_${dep}=") }, "CMake is given NURSERY_SOURCE_DIR_${dep}")
}
def targets = a.block("defaultConfig").block("externalNativeBuild").block("cmake").first("targets")
check(targets?.containsAll(["main", "SDL2"]), "the native targets are libmain.so and libSDL2.so: ${targets}")
def version = a.block("externalNativeBuild").block("cmake").first("version")?.getAt(0)
check(version == properties.getProperty("nursery.cmakeVersion"), "CMake version ${version} is nursery.cmakeVersion")
def readme = new File(android, "README.md").text
check(readme.contains("\"cmake;${version}\""), "the README installs cmake;${version}")
// the first group of the first match of a pattern in a text, or null
def firstGroup = { String text, String pattern -> def m = (text =~ pattern); m.find() ? m.group(1) : null }
def floor = firstGroup(new File(repo, "CMakeLists.txt").text, /cmake_minimum_required\(VERSION ([0-9.]+)\)/)
def own = firstGroup(readme, /CMake of your\s+own instead \((\d+\.\d+) or newer/)
check(own != null && own == floor, "the README's own CMake is ${own} or newer, the project asks for ${floor}")
check(!(readme =~ /any 3\.\d+ or newer/).find(), "the README asks for no CMake but the pinned one or the exact one named")
check(readme.contains("CMAKE_POLICY_VERSION_MINIMUM=3.5"), "the README names the policy floor for CMake 4")
def targetSdk = a.block("defaultConfig").first("targetSdk")?.getAt(0)
def compileSdk = a.first("compileSdk")?.getAt(0)
check(targetSdk == 36 && compileSdk >= targetSdk, "targetSdk ${targetSdk}, compileSdk ${compileSdk}")
check(readme.contains("\"platforms;android-${compileSdk}\"") && readme.contains("targets API ${targetSdk}"),
      "the README installs the platform compiled against and names the API targeted")
def agp = firstGroup(new File(android, "build.gradle").text, /com\.android\.application" version "([0-9.]+)"/)
check(agp != null && readme.contains("Android Gradle plugin ${agp}"),
      "the README names the Android plugin of android/build.gradle: ${agp}")
check(cmakeArgs?.contains("-DANDROID_STL=c++_static"), "the C++ library is linked static")
def activity = new File(android, "app/src/main/java/org/nursery/game/NurseryActivity.java").text
check(!activity.contains("\"c++_shared\""), "the activity loads no libc++_shared.so")
def manifest = new XmlSlurper().parse(new File(android, "app/src/main/AndroidManifest.xml"))
def app = manifest.application
check(app.'@android:appCategory'.text() == "game", "the manifest names the app a game: ${app.'@android:appCategory'.text()}")
check(app.'@android:enableOnBackInvokedCallback'.text() == "false",
      "the back key reaches the game as a key: enableOnBackInvokedCallback ${app.'@android:enableOnBackInvokedCallback'.text()}")
def nativeTag = firstGroup(new File(repo, "runtime/core/Log.cpp").text, /__android_log_write\(ANDROID_LOG_\w+, "([^"]+)"/)
def javaTag = firstGroup(activity, /String TAG = "([^"]+)"/)
def logcat = firstGroup(readme, /adb logcat -s ([^`]+)`/)
def shown = logcat ? logcat.trim().split(/\s+/) as List : []
check(nativeTag != null && javaTag != null && shown.contains(nativeTag) && shown.contains(javaTag),
      "the README's logcat shows ${shown}, the game logs as ${nativeTag}, the activity as ${javaTag}")
def age = a.block("defaultConfig").calls["buildConfigField"].find { it[1] == "NURSERY_AGE" }
check(age != null && age[2].toString() == "3", "the age rating defaults to 3: ${age}")

// the build's task graph once Gradle has made it: what stops it, or null
def stopsWith = { Map o, List<String> taskNames ->
    def b = run(o)
    if (!b.graphHooks) return "nothing checks the task graph"
    def graph = [allTasks: taskNames.collect { [name: it] }]
    try {
        b.graphHooks.each { it.call(graph) }
        null
    } catch (RuntimeException e) {
        if (e.getClass().name != "org.gradle.api.GradleException") throw e
        e.message
    }
}
def release = ["preBuild", "preReleaseBuild", "assembleRelease"]
def message = stopsWith(["nursery.privacyUrl": ""], release)
check(message != null && message.contains("nursery.privacyUrl"), "no privacy policy: a release build stops: ${message}")
def withAddress = stopsWith(["nursery.privacyUrl": "https://example.org/privacy"], release)
check(withAddress == null, "with an address it goes on: ${withAddress}")
def debug = stopsWith(["nursery.privacyUrl": ""], ["preBuild", "preDebugBuild", "assembleDebug"])
check(debug == null, "a debug build needs no address: ${debug}")

def stage = built.tasks.registered["stageAssets"]
def command = stage?.first("commandLine")?.collect { it.toString() }
check(stage?.props?.type == "Exec" && command?.contains("tools/stage_android_assets.py"),
      "stageAssets runs tools/stage_android_assets.py: ${command}")
def cmakeDeps = built.tasks.dependsOfTask("configureCMakeRelWithDebInfo[arm64-v8a]")
check("stageAssets" in cmakeDeps && "fetchNativeSources" in cmakeDeps, "CMake configures after them: ${cmakeDeps}")

println(failures ? "${failures.size()} check(s) failed" : "the Gradle build script gives what it should")
System.exit(failures ? 1 : 0)
